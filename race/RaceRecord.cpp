/*
 * Turns protocol lines into events of a race's record and works the race's results out of such a
 * record. A reader classifies one line at a time by trying it in several contexts, then carries
 * the sequence, start number and run of the race on to the next line, so lines must come in their
 * written order. Results come from reading the stored lines again as one protocol, with
 * corrections and lifted statuses passed beside them by line position. The same classification
 * tells whether a text edit touches more than remarks.
 */
#include "race/RaceRecord.h"

#include "protocol/format/ProtocolLines.h"
#include "protocol/format/ProtocolRuns.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// One table serves both directions, so a kind's stored name and the name looked up cannot drift
// apart. A changed name would no longer be found for files that hold the old one.
constexpr std::array<std::pair<TimingEventKind, const char*>, 10> kindNames{{
    {TimingEventKind::Number, "number"},
    {TimingEventKind::Start, "start"},
    {TimingEventKind::Split, "split"},
    {TimingEventKind::Stop, "stop"},
    {TimingEventKind::Abandon, "abandon"},
    {TimingEventKind::Status, "status"},
    {TimingEventKind::RaceRun, "race_run"},
    {TimingEventKind::Remark, "remark"},
    {TimingEventKind::Correction, "correction"},
    {TimingEventKind::StatusLifted, "status_lifted"},
}};

// The one line reader reads a split, stop or abandon line only within a started run,
// and a switch of the run of the race only as a change: each line is read after a
// line that gives it that context, so that its format stays defined in one place.
ProtocolReading readAfter(const QString& context, const QString& line) {
    // The result covers both lines, so a caller must tell what the context gave from what the line
    // added.
    return ReadProtocolRuns({context, line});
}

// The mark and the time 0 are only filler: read() takes nothing from this start, just what the
// line after it adds to the run.
QString startedRun() {
    return ProtocolLines::StartLine(ProtocolLines::Mark(false), ProtocolLines::TimeOfDay({0, 0}));
}

// A run of the race no race has, so that any switch line changes it.
constexpr int noRaceRun = 9;

} // namespace

// Replays the stored events, so the next sequence follows the last event's own number, not the
// count: after an event numbered 7 comes 8.
TimingEventReader::TimingEventReader(const std::vector<TimingEvent>& recorded) {
    for (const TimingEvent& event : recorded)
        follow(event);
}

TimingEvent TimingEventReader::read(const QString& line, std::optional<std::int64_t> tickMs,
                                    const QDateTime& timeOfDay) {
    // Begins as a remark in the context in force. A line that no test below recognises keeps these
    // values, so remarks are recorded too and use up a sequence number.
    TimingEvent event{.sequence = sequence_ + 1,
                      .kind = TimingEventKind::Remark,
                      .startNumber = startNumber_,
                      .raceRun = raceRun_,
                      .mark = {},
                      .timeText = {},
                      .tickMs = tickMs,
                      .timeOfDay = timeOfDay,
                      .line = line};
    // A correction names its own number and run, which replace those in force for this event only;
    // follow() takes neither over.
    if (const std::optional<ProtocolCorrection> correction = ReadCorrectionLine(line)) {
        event.kind = TimingEventKind::Correction;
        event.startNumber = correction->startNumber;
        event.raceRun = correction->raceRun;
        event.timeText = correction->newTime.text;
        follow(event);
        return event;
    }
    if (const std::optional<ProtocolStatusLift> lift = ReadStatusLiftedLine(line)) {
        event.kind = TimingEventKind::StatusLifted;
        event.startNumber = lift->startNumber;
        event.raceRun = lift->raceRun;
        follow(event);
        return event;
    }
    // Three readings of the same line: by itself for a status, a number or a start, inside a
    // started run for a split, stop or abandon, and after a switch to run 9 for another switch.
    const ProtocolReading alone = ReadProtocolRuns({line});
    const ProtocolReading inRun = readAfter(startedRun(), line);
    const ProtocolReading afterSwitch = readAfter(ProtocolLines::RaceRunLine(noRaceRun), line);
    if (!alone.statuses.empty()) {
        const ProtocolStatus& status = alone.statuses.front();
        event.kind = TimingEventKind::Status;
        event.startNumber = status.startNumber;
        event.raceRun = status.raceRun;
    } else if (afterSwitch.raceRunAtEnd != noRaceRun) {
        // A switch to run 2 leaves 2 at the end, while a line that switches nothing leaves the 9
        // of the context.
        event.kind = TimingEventKind::RaceRun;
        event.raceRun = afterSwitch.raceRunAtEnd;
    } else if (!alone.runs.empty() && alone.runs.front().number) {
        event.kind = TimingEventKind::Number;
        event.startNumber = alone.runs.front().number;
    } else if (!alone.runs.empty() && !alone.runs.front().startMark.isNull()) {
        // A start line carries no number of its own here, so the event keeps the one in force.
        const ProtocolRun& run = alone.runs.front();
        event.kind = TimingEventKind::Start;
        event.mark = run.startMark;
        if (run.startTimeOfDay)
            event.timeText = ProtocolLines::TimeOfDay(*run.startTimeOfDay).trimmed();
    } else if (!inRun.runs.empty()) {
        // The front run is the one the context line started. If the line added no stop, abandon or
        // split to it, the event stays a remark.
        const ProtocolRun& run = inRun.runs.front();
        if (run.stop) {
            event.kind = TimingEventKind::Stop;
            event.mark = run.stop->mark;
            event.timeText = run.stop->runTime.text;
        } else if (run.abandoned) {
            event.kind = TimingEventKind::Abandon;
            event.mark = run.abandoned->mark;
            event.timeText = run.abandoned->runTime.text;
        } else if (!run.splits.empty()) {
            event.kind = TimingEventKind::Split;
            event.mark = run.splits.front().mark;
            event.timeText = run.splits.front().runTime.text;
        }
    }
    // Each way out of read() passes through follow() once; without it the next event would get the
    // same sequence again.
    follow(event);
    return event;
}

// Just a number line and a switch line change the context. After number 12, the start, the stop
// and later remarks all carry 12 until another number line comes.
void TimingEventReader::follow(const TimingEvent& event) {
    sequence_ = event.sequence;
    if (event.kind == TimingEventKind::Number)
        startNumber_ = event.startNumber;
    else if (event.kind == TimingEventKind::RaceRun)
        raceRun_ = event.raceRun;
}

// A kind without an entry in the table is named as a remark.
QString TimingEventKindName(TimingEventKind kind) {
    for (const auto& [known, name] : kindNames) {
        if (known == kind)
            return QString::fromLatin1(name);
    }
    return QStringLiteral("remark");
}

// The comparison is exact, case included; an unknown name gives nothing and leaves the decision to
// the caller.
std::optional<TimingEventKind> TimingEventKindOfName(const QString& name) {
    for (const auto& [kind, known] : kindNames) {
        if (name == QLatin1String(known))
            return kind;
    }
    return std::nullopt;
}

// A fresh reader numbers the events from 1 and begins in run 1 without a start number. Tick and
// time of day stay unset.
std::vector<TimingEvent> RecordOfLines(const QStringList& lines) {
    TimingEventReader reader;
    std::vector<TimingEvent> record;
    record.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines)
        record.push_back(reader.read(line, std::nullopt, QDateTime()));
    return record;
}

// Gives one entry per event, remarks included, so that event i stands at line i + 1, which
// RaceRunsOfRecord relies on.
QStringList LinesOfRecord(const std::vector<TimingEvent>& record) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(record.size()));
    for (const TimingEvent& event : record)
        lines.append(event.line);
    return lines;
}

// As for every other kind, the line decides, not the columns stored beside it: the
// kind only says which lines to read again.
RaceRuns RaceRunsOfRecord(const std::vector<TimingEvent>& record) {
    std::vector<RunAmendment> amendments;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const TimingEvent& event = record[i];
        const int line = static_cast<int>(i + 1);
        if (event.kind == TimingEventKind::Correction) {
            // A line that does not read as a correction adds no amendment, even if its stored kind
            // says it is one.
            if (const std::optional<ProtocolCorrection> correction = ReadCorrectionLine(event.line))
                amendments.push_back(RunAmendment{
                    line, correction->startNumber, correction->raceRun,
                    TimedRun{correction->startNumber, correction->raceRun,
                             correction->newTime.milliseconds, correction->newTime.fractionDigits,
                             correction->newTime.text}});
        } else if (event.kind == TimingEventKind::StatusLifted) {
            if (const std::optional<ProtocolStatusLift> lift = ReadStatusLiftedLine(event.line))
                amendments.push_back(
                    RunAmendment{line, lift->startNumber, lift->raceRun, std::nullopt});
        }
    }
    return RaceRunsOfProtocol(ReadProtocolRuns(LinesOfRecord(record)), amendments);
}

bool EditChangesRecordedLines(const QStringList& before, const QStringList& after) {
    qsizetype first = 0;
    // Cuts off the lines both versions share at the start, then those at the end. From a, b, c to
    // a, x, c only b and x are left to check.
    while (first < before.size() && first < after.size() && before[first] == after[first])
        ++first;
    qsizetype beforeEnd = before.size();
    qsizetype afterEnd = after.size();
    // Both ends stop at the common start, so no line is cut off twice: from a, a to a, one a
    // remains on the old side as the removed line.
    while (beforeEnd > first && afterEnd > first && before[beforeEnd - 1] == after[afterEnd - 1]) {
        --beforeEnd;
        --afterEnd;
    }
    // A fresh reader per line is enough, since the kind depends on the line alone; the state
    // carried along only fills in number and run.
    const auto recorded = [](const QString& line) {
        return TimingEventReader().read(line, std::nullopt, QDateTime()).kind !=
               TimingEventKind::Remark;
    };
    // Both sides count: a deleted line shows up only in the old text, an inserted one only in the
    // new. Equal texts leave two empty ranges and give false.
    return std::any_of(before.begin() + first, before.begin() + beforeEnd, recorded) ||
           std::any_of(after.begin() + first, after.begin() + afterEnd, recorded);
}
