#pragma once

#include "protocol/format/ProtocolLines.h"

#include <QString>
#include <QStringList>
#include <QTime>
#include <cstdint>
#include <optional>
#include <vector>

// A run time as the protocol writes it ("1.05,43", "59,9", "1:00.00"), read back.
struct ProtocolTime {
    QString text;
    std::int32_t milliseconds = 0;
    // The resolution it was written at: digits after the comma, 0 to 2.
    int fractionDigits = 0;

    friend bool operator==(const ProtocolTime&, const ProtocolTime&) = default;
};

// Reads a time text of any of the three resolutions; nothing for any other text.
std::optional<ProtocolTime> ReadProtocolTime(const QString& text);

struct ProtocolSplit {
    QChar mark; // 'H' by hand, 'A' by the light barrier
    ProtocolTime runTime;
    int number = 0;
    ProtocolTime lapTime;
    int line = 0; // from 1
};

struct ProtocolStop {
    QChar mark;
    ProtocolTime runTime;
    // The closing lap, present when the run had splits.
    std::optional<int> lapNumber;
    std::optional<ProtocolTime> lapTime;
    int line = 0;
};

// The line that abandoned a run while it was going.
struct ProtocolAbandon {
    QChar mark;
    ProtocolTime runTime;
    int line = 0;
};

// A status line: a status set for a start number in a run of the race.
struct ProtocolStatus {
    int startNumber = 0;
    int raceRun = 1;
    RunStatus status = RunStatus::Dnf;
    QString reason;
    int line = 0;
};

// A line the reader could not place, kept as it stands.
struct ProtocolRemark {
    int line = 0;
    QString text;
};

// One run as the protocol tells it: the number line, the start line, the splits and
// the stop line, each of which may be missing in a hand-edited protocol.
struct ProtocolRun {
    std::optional<int> number;
    QString name;
    QChar startMark;
    std::optional<QTime> startTimeOfDay;
    std::vector<ProtocolSplit> splits;
    std::optional<ProtocolStop> stop;
    // Abandoned instead of stopped; then it has no stop.
    std::optional<ProtocolAbandon> abandoned;
    // The run of the race in force when it began (the last "Durchgang" line before
    // it; the first without one).
    int raceRun = 1;
    // The program ended during the run and it was resumed at the next start: its laps
    // no longer fit its run times, or its split numbers do not follow each other.
    bool resumed = false;
    std::vector<ProtocolRemark> remarks;
    int firstLine = 0;

    // Ended by a stop line; otherwise the run was still going when the protocol ends,
    // or the program ended and the run was never resumed.
    bool finished() const { return stop.has_value(); }
    // Ended, by a stop or by an abandon.
    bool ended() const { return stop.has_value() || abandoned.has_value(); }
    // With `splitLimit` laps per run (0: none), no further split was possible.
    bool splitLimitReached(int splitLimit) const;
};

struct ProtocolReading {
    std::vector<ProtocolRun> runs;
    // Lines that stand before the first run and cannot be read.
    std::vector<ProtocolRemark> remarks;
    // The status lines, in the protocol's order.
    std::vector<ProtocolStatus> statuses;
    // The run of the race in force at the protocol's end.
    int raceRunAtEnd = 1;
};

// Turns protocol text into runs. Reads exactly what the run commands write, at every
// resolution, and whatever a user may have edited: a line it cannot read becomes a
// remark of the run it stands in, never dropped.
ProtocolReading ReadProtocolRuns(const QStringList& lines);

// A correction line: a time of a start number in a run of the race corrected while a
// race was open. The plain reading of a protocol keeps it as a remark: it counts only in
// the race's record, which the program alone writes.
struct ProtocolCorrection {
    int startNumber = 0;
    int raceRun = 1;
    std::optional<ProtocolTime> oldTime; // none: the run had no time
    ProtocolTime newTime;
    QString reason;
};
// A line that lifted a status of a start number in a run of the race; kept as a remark
// by the plain reading, as a correction is.
struct ProtocolStatusLift {
    int startNumber = 0;
    int raceRun = 1;
    RunStatus status = RunStatus::Dnf;
    QString reason;
};

// The line as ProtocolLines::CorrectionLine and StatusLiftedLine write it; nothing for
// any other line, one with a time that does not read included.
std::optional<ProtocolCorrection> ReadCorrectionLine(const QString& line);
std::optional<ProtocolStatusLift> ReadStatusLiftedLine(const QString& line);

// The run time of the last split of the protocol's last run, in milliseconds; nothing
// when that run has no split, so a resumed run's next split measures its lap from the
// start.
std::optional<std::int32_t> LastSplitRunTime(const QStringList& lines);
