#pragma once

#include "platform/Errors.h"
#include "race/RaceTypes.h"

#include <QString>
#include <memory>
#include <vector>

// A race file that could not be opened, read or written; the text is German and
// names the file and the reason.
class ERaceFileError : public KronaltError {
public:
    explicit ERaceFileError(const QString& message)
        : KronaltError(message.toLocal8Bit().toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// One race in one SQLite file: the race's data, the start list in start order, and a
// status per start number and run. Each change is one transaction, written through to
// the disk before it returns (rollback journal, full synchronisation), so a killed
// program or a full disk leaves the file as it was before the change or after it,
// never between. Every value reaches SQL as a bound parameter.
//
// Every failure throws ERaceFileError; what the caller holds in memory stays as it is.
class RaceFile {
public:
    // The extension the desktop knows race files by.
    static QString extension() { return QStringLiteral("kronalt"); }

    // Creates a new race file, refusing one that exists already.
    static std::unique_ptr<RaceFile> create(const QString& path, const Race& race);
    // Opens an existing race file; anything else (no SQLite file, another program's
    // database, a race file of a newer Kronalt) is refused and left untouched.
    static std::unique_ptr<RaceFile> open(const QString& path);

    ~RaceFile();
    RaceFile(const RaceFile&) = delete;
    RaceFile& operator=(const RaceFile&) = delete;

    const QString& path() const { return path_; }

    Race race() const;
    void setRace(const Race& race);

    // In start order.
    std::vector<Participant> startList() const;
    // Replaces the whole list at once; a list with a start number twice or one below 1
    // is refused and the file keeps the list it had.
    void replaceStartList(const std::vector<Participant>& participants);

    std::vector<StatusEntry> statuses() const;
    // Sets the status of a start number in a run, replacing one it had there.
    void setStatus(const StatusEntry& status);
    // Takes a status back.
    void clearStatus(int startNumber, int run);

    // The race's timing record in its order.
    std::vector<TimingEvent> timingRecord() const;
    // Appends one event, numbered one after the last, in a transaction of its own.
    void appendTimingEvent(const TimingEvent& event);
    // The file had no timing record before this opening (an older Kronalt made it).
    bool upgradedFromVersion1() const { return upgradedFromVersion1_; }

private:
    explicit RaceFile(QString path);
    void openConnection(bool mayCreate);
    template <typename Change> void inTransaction(const QString& what, Change&& change);

    QString path_;
    QString connection_;
    bool upgradedFromVersion1_ = false;
};
