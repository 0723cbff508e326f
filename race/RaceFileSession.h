#pragma once

// The main window's one way to a race: an open race file with its start list, its
// windows and dialogs. Nothing of it is made before a race file is opened or
// created, so a program that times without a race loads no SQL driver and pays for
// nothing here.

#include "race/RaceTypes.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

class RaceSession {
public:
    virtual ~RaceSession() = default;

    virtual QString path() const = 0;
    virtual Race race() const = 0;
    // In start order, as edited.
    virtual const std::vector<Participant>& startList() const = 0;
    // The name the protocol gives a participant: surname and first name.
    virtual std::optional<QString> nameOf(int startNumber) const = 0;

    // The race's data in its dialog, stored when confirmed; false when cancelled.
    // Throws a KronaltError (German) when the file takes no change; the dialog's data
    // is then kept in memory.
    virtual bool editRace(QWidget* parent) = 0;
    // The start list's table in its own window, shown or brought to the front.
    virtual QWidget& showStartList() = 0;
    // An imported list in place of the whole start list: one transaction, all or
    // nothing. False, with the reason, when the list is not whole or not stored.
    virtual bool replaceStartList(std::vector<Participant> participants, QString* reason) = 0;
    // Asks for a status with its dialog; nothing when cancelled.
    virtual std::optional<StatusEntry> askStatus(QWidget* parent, const StatusEntry& proposed) = 0;
    // Stores a status; throws a KronaltError (German) when the file takes no change.
    virtual void setStatus(const StatusEntry& status) = 0;
    // Takes the status of a start number in a run back; throws a KronaltError (German)
    // when the file takes no change.
    virtual void clearStatus(int startNumber, int run) = 0;
    // Told after every change of the start list.
    virtual void onStartListChanged(std::function<void()> changed) = 0;

    // The race's timing record, what the race's results are read from.
    virtual const std::vector<TimingEvent>& timingRecord() const = 0;
    // Records a line the program writes while the race is open, before the protocol
    // takes it; kept whatever happens. Returns why the file did not take it (or one
    // still waiting before it), empty once every event is in the file.
    virtual QString record(const QString& line, std::optional<std::int64_t> tickMs,
                           const QDateTime& timeOfDay) = 0;
    // The file was made by an older Kronalt and had no record before this opening.
    virtual bool recordIsNew() const = 0;
};

// The file's extension, without the dot.
QString RaceFileExtension();
// Open an existing race file or create a new one; throw a KronaltError whose text says
// in German why not.
std::unique_ptr<RaceSession> OpenRaceSession(const QString& path);
std::unique_ptr<RaceSession> CreateRaceSession(const QString& path, const Race& race);
// The race's data asked with its dialog for a new race; nothing when cancelled.
std::optional<Race> AskNewRace(QWidget* parent);
