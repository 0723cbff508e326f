#pragma once

#include "race/ranking/SharedRecord.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;
class RaceSession;
class RaceStandings;

// The protocol pane as the open race needs it at an opening.
struct RaceProtocolPane {
    // Its lines as they stand.
    std::function<QStringList()> lines;
    // Appends lines that the race's record holds and the pane lacks, into the pane and
    // its backup only: the record has them, and every reader was told them when they
    // were first written.
    std::function<void(const QStringList& lines)> restore;
};

// The race file that is open, if any, for every feature that shows a race: the race
// commands open and close it, the results, the audience display, the live page and the
// broker follow it. Every line the program writes while a race is open goes into the
// race's timing record first; its standings (the categories, the places in them) are
// ranked from that record, which a hand edit of the protocol's text does not change.
// At each opening the protocol is brought up to date from the record: the lines a kill
// took from the backup are put back (see ProtocolCatchUp).
class OpenRace final : public QObject {
    Q_OBJECT
public:
    explicit OpenRace(RaceProtocolPane pane, QObject* parent = nullptr);
    ~OpenRace() override;

    // Nothing while no race is open.
    RaceSession* session() const { return session_.get(); }
    // Replaces the open race; nothing closes it.
    void take(std::unique_ptr<RaceSession> session);
    RaceStandings& standings() const { return *standings_; }
    // The protocol was read again: the places follow.
    void protocolParsed();
    // A line the program is about to write into the protocol: into the open race's
    // record first. Nothing while no race is open.
    void record(const QString& line, std::int64_t tickMs, const QDateTime& timeOfDay);
    // Why the race file does not take the record's newest events; empty while it does.
    const QString& recordProblem() const { return recordProblem_; }
    // Set at an opening whose protocol does not end with the race's lines, so that none
    // could be put back; empty otherwise, and again from the race's next line on.
    const QString& protocolNote() const { return protocolNote_; }

    // A window that shows the race asks for a time of a participant's run to be corrected,
    // or for a status to be lifted (the run of the race, when it knows it); the race's
    // commands answer with their dialog over that window. Nothing while no race is open.
    void askToCorrectTime(int startNumber, std::optional<int> raceRun, QWidget* over);
    void askToLiftStatus(int startNumber, std::optional<int> raceRun, QWidget* over);

signals:
    // A race was opened or closed, or the open race's start list changed.
    void changed();
    void recordProblemChanged(const QString& problem);
    void correctTimeAsked(int startNumber, std::optional<int> raceRun, QWidget* over);
    void liftStatusAsked(int startNumber, std::optional<int> raceRun, QWidget* over);
    void protocolNoteChanged(const QString& note);

private:
    void followStartList();
    void showRecordProblem(const QString& problem);
    void recordProtocolOfOlderFile();
    void catchUpProtocol();
    void showProtocolNote(const QString& note);

    const RaceProtocolPane pane_;
    std::unique_ptr<RaceSession> session_;
    RaceStandings* const standings_;
    // The record as the standings' jobs take it, without a copy of it per line.
    SharedRecord sharedRecord_;
    QString recordProblem_;
    QString protocolNote_;
};
