#pragma once

#include "race/RaceRuns.h"
#include "race/RaceTypes.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Reads each line written into a race's record as it comes: what it records (a start
// number, a start, a split, a stop, an abandon, a status, a switch of the run of the
// race, a correction, a status lifted), for which start number and run of the race, with
// its mark and time. It keeps
// the start number and the run of the race in force, so each line is read once.
class TimingEventReader {
public:
    // Continues after the events already recorded.
    explicit TimingEventReader(const std::vector<TimingEvent>& recorded = {});

    TimingEvent read(const QString& line, std::optional<std::int64_t> tickMs,
                     const QDateTime& timeOfDay);

private:
    void follow(const TimingEvent& event);

    std::int64_t sequence_ = 0;
    std::optional<int> startNumber_;
    int raceRun_ = 1;
};

// The kind's name in the race file ("start", "split", ...) and back.
QString TimingEventKindName(TimingEventKind kind);
std::optional<TimingEventKind> TimingEventKindOfName(const QString& name);

// The record the program makes writing these lines, unmeasured.
std::vector<TimingEvent> RecordOfLines(const QStringList& lines);
// The record's lines in its order: the protocol of the race as the program wrote it.
QStringList LinesOfRecord(const std::vector<TimingEvent>& record);
// The race's times and statuses in its record, by the same rules as in a protocol, with
// its corrections and lifted statuses applied in their order.
RaceRuns RaceRunsOfRecord(const std::vector<TimingEvent>& record);

// Whether an edit of the protocol's text, from the lines it touched as they were to the
// lines as they are, changes a line of a kind the race's record holds (anything but a
// remark): such an edit changes nothing in the race's results.
bool EditChangesRecordedLines(const QStringList& before, const QStringList& after);
