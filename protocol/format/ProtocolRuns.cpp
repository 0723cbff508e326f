/*
 * Rebuilds the runs of a protocol from its text by matching each line against regular expressions.
 * ReadProtocolRuns feeds the lines in order, numbered from 1, to a RunCollector, which opens a run
 * at a number or start line, adds splits and endings to the newest run and keeps what it cannot
 * place as remarks. Whether a run was resumed is judged after the last line. Corrections and
 * lifted statuses have readers of their own, which the collector does not call, so it files those
 * lines as remarks.
 */
#include "protocol/format/ProtocolRuns.h"

#include <QRegularExpression>
#include <array>
#include <cstdlib>

namespace {

// A time text with exactly `digits` digits after the comma: seconds alone, or minutes
// and two-digit seconds, or hours, two-digit minutes and two-digit seconds.
QString timePattern(int digits) {
    // The groups capture nothing, so the patterns built from this text can number their own
    // captures.
    const QString whole = QStringLiteral("(?:(?:\\d{1,2}:\\d{2}|\\d{1,2})\\.\\d{2}|\\d{1,2})");
    return digits == 0 ? whole : whole + QStringLiteral(",\\d{%1}").arg(digits);
}

// Run time, lap number and lap time, as split lines and stop lines after splits end.
// Both times of one line are written at the same resolution, which keeps the three
// apart where the columns run into each other (a four-digit lap number).
const std::array<QRegularExpression, 3>& lapTails() {
    // One pattern for each resolution, built on first use. In "45,311234. 12,05" one digit would
    // give 45,3 and lap 11234, but the lap time has two digits, so only the third pattern matches:
    // 45,31, lap 1234, 12,05.
    static const std::array<QRegularExpression, 3> tails = [] {
        std::array<QRegularExpression, 3> patterns;
        for (int digits = 0; digits < 3; ++digits)
            patterns[static_cast<std::size_t>(digits)] =
                QRegularExpression(QStringLiteral("^\\s*(%1)\\s*([1-9]\\d*)\\.\\s*(%1)\\s*$")
                                       .arg(timePattern(digits)));
        return patterns;
    }();
    return tails;
}

struct LapTail {
    ProtocolTime runTime;
    int number = 0;
    ProtocolTime lapTime;
};

std::optional<LapTail> readLapTail(const QString& text) {
    for (const QRegularExpression& tail : lapTails()) {
        const QRegularExpressionMatch match = tail.match(text);
        if (!match.hasMatch())
            continue;
        bool numberFits = false;
        // The pattern sets no upper bound on the lap number, so one too large for an int is caught
        // here.
        const int number = match.captured(2).toInt(&numberFits);
        const auto runTime = ReadProtocolTime(match.captured(1));
        const auto lapTime = ReadProtocolTime(match.captured(3));
        // The patterns also admit 75 seconds; ReadProtocolTime refuses them, and the next
        // resolution is tried.
        if (numberFits && runTime && lapTime)
            return LapTail{*runTime, number, *lapTime};
    }
    return std::nullopt;
}

struct NumberLine {
    int number = 0;
    QString name;
};

std::optional<NumberLine> readNumberLine(const QString& line) {
    // Nine digits still fit an int. One blank separates number and name, and further blanks belong
    // to the name. Without a name the capture is empty.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*Nr\\.\\s*:\\s*(\\d{1,9})(?: (.*))?$"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    return NumberLine{match.captured(1).toInt(), match.captured(2)};
}

struct StartLine {
    QChar mark;
    std::optional<QTime> timeOfDay;
};

std::optional<StartLine> readStartLine(const QString& line) {
    // The zero run time is matched literally, because start lines carry it in this form at every
    // display resolution.
    static const QRegularExpression pattern(QStringLiteral(
        "^\\s*([HA])\\s+Start\\s*:\\s*00:00\\.00,00\\s+(\\d{1,2}):(\\d{2})\\.(\\d{2})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    const QTime time(match.captured(2).toInt(), match.captured(3).toInt(),
                     match.captured(4).toInt());
    // An impossible time of day such as 25:00.00 still starts the run; only its time of day is
    // left empty.
    return StartLine{match.captured(1).at(0), time.isValid() ? std::optional(time) : std::nullopt};
}

// The mark and the rest of a split or stop line.
std::optional<std::pair<QChar, QString>> readCommandLine(const QString& line,
                                                         const QString& command) {
    // One pattern serves both commands, and the comparison below picks the wanted one. The text
    // after the colon is passed on unchecked.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([HA])\\s+(Split|Stopp)\\s*:(.*)$"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch() || match.captured(2) != command)
        return std::nullopt;
    return std::pair{match.captured(1).at(0), match.captured(3)};
}

std::optional<ProtocolSplit> readSplitLine(const QString& line, int lineNumber) {
    const auto command = readCommandLine(line, QStringLiteral("Split"));
    if (!command)
        return std::nullopt;
    // A split line whose columns cannot be read is no split at all; the collector keeps it as a
    // remark.
    const auto tail = readLapTail(command->second);
    if (!tail)
        return std::nullopt;
    return ProtocolSplit{command->first, tail->runTime, tail->number, tail->lapTime, lineNumber};
}

std::optional<ProtocolStop> readStopLine(const QString& line, int lineNumber) {
    const auto command = readCommandLine(line, QStringLiteral("Stopp"));
    if (!command)
        return std::nullopt;
    if (const auto tail = readLapTail(command->second))
        return ProtocolStop{command->first, tail->runTime, tail->number, tail->lapTime, lineNumber};
    // Lap number and lap time are set together or left empty together. looksResumed relies on this
    // when it tests the number and then reads the time.
    if (const auto runTime = ReadProtocolTime(command->second.trimmed()))
        return ProtocolStop{command->first, *runTime, std::nullopt, std::nullopt, lineNumber};
    return std::nullopt;
}

std::optional<ProtocolAbandon> readAbandonLine(const QString& line, int lineNumber) {
    static const QRegularExpression pattern(QStringLiteral("^\\s*([HA])\\s+Abbruch\\s*:(.*)$"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    // Without a readable run time the line does not end the run, which stays open for later splits
    // or a stop.
    const auto runTime = ReadProtocolTime(match.captured(2).trimmed());
    if (!runTime)
        return std::nullopt;
    return ProtocolAbandon{match.captured(1).at(0), *runTime, lineNumber};
}

std::optional<int> readRaceRunLine(const QString& line) {
    // A single digit from 1 to 9 is accepted; "10. Durchgang" does not match.
    static const QRegularExpression pattern(QStringLiteral("^\\s*([1-9])\\.\\s*Durchgang\\s*$"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

// A line about a start number in a run of the race, "Status : Nr. 7, 1. Durchgang, …":
// the number and the run are its first two captures, `rest` follows.
QRegularExpression runOfRaceLine(const char* head, const char* rest) {
    // Captures in `rest` are numbered from 3. The closing "$" means that `rest` has to account for
    // everything up to the end of the line.
    return QRegularExpression(
        QStringLiteral("^\\s*%1\\s*:\\s*Nr\\.\\s*(\\d{1,9}),\\s*([1-9])\\.\\s*Durchgang,\\s*%2$")
            .arg(QLatin1String(head), QLatin1String(rest)));
}

std::optional<ProtocolStatus> readStatusLine(const QString& line, int lineNumber) {
    // Capture 3 is the status and capture 4 the optional reason, which is empty when the line ends
    // after the status.
    static const QRegularExpression pattern =
        runOfRaceLine("Status", "(DNS|DNF|DSQ)(?:,\\s?(.*))?");
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern admits a status's text only.
    return ProtocolStatus{match.captured(1).toInt(), match.captured(2).toInt(),
                          *RunStatusOfText(match.capturedView(3)), match.captured(4).trimmed(),
                          lineNumber};
}

// The unit a time of that resolution counts in, in milliseconds.
std::int32_t unitOf(const ProtocolTime& time) {
    return time.fractionDigits == 0 ? 1000 : time.fractionDigits == 1 ? 100 : 10;
}

// Whether a lap reads as the difference of the two run times around it. Each of the
// three texts is cut on its own, so they may differ by one unit of the coarsest.
bool lapFits(const ProtocolTime& lap, const ProtocolTime& from, const ProtocolTime& to) {
    // Run times of 30,10 and 42,16 lie 12060 ms apart. At two digits the tolerance is 10 ms, so
    // laps from 12,05 to 12,07 fit and 12,04 does not.
    const std::int32_t tolerance = std::max({unitOf(lap), unitOf(from), unitOf(to)});
    return std::abs(lap.milliseconds - (to.milliseconds - from.milliseconds)) <= tolerance;
}

// A run resumed after the program ended continues its lines without a mark of its
// own; it shows where the lap that spans the gap is measured from the recomputed start
// or the split numbers start again from what the user entered.
bool looksResumed(const ProtocolRun& run) {
    const ProtocolSplit* previous = nullptr;
    for (const ProtocolSplit& split : run.splits) {
        // The first split only has to carry number 1, as there is no earlier split to measure its
        // lap from. Each later one must follow its predecessor in number and in time.
        if (!previous ? split.number != 1
                      : split.number != previous->number + 1 ||
                            !lapFits(split.lapTime, previous->runTime, split.runTime))
            return true;
        previous = &split;
    }
    if (!run.stop)
        return false;
    // A stop line without lap columns belongs to a run without splits, so splits before it speak
    // for a resumption.
    if (!run.stop->lapNumber)
        return previous != nullptr;
    // The reverse case: the stop closes a numbered lap, but no split was read before it.
    if (!previous)
        return true;
    return *run.stop->lapNumber != previous->number + 1 ||
           !lapFits(*run.stop->lapTime, previous->runTime, run.stop->runTime);
}

// Collects the runs line by line.
class RunCollector {
public:
    // The order of the tests matters. Number, start, race run and status lines count wherever they
    // stand, while abandon, split and stop lines count only for a run that has not ended. A second
    // stop line therefore becomes a remark and does not overwrite the first.
    void read(const QString& line, int lineNumber) {
        if (line.trimmed().isEmpty())
            return;
        if (const auto number = readNumberLine(line)) {
            ProtocolRun& run = beginRun(lineNumber);
            run.number = number->number;
            run.name = number->name;
            return;
        }
        if (const auto start = readStartLine(line)) {
            // Completes the run that a number line has just opened. A start without such a line,
            // or a second start, opens a run to which no number or name is assigned.
            ProtocolRun& run = awaitsStart() ? *current() : beginRun(lineNumber);
            run.startMark = start->mark;
            run.startTimeOfDay = start->timeOfDay;
            return;
        }
        if (const auto raceRun = readRaceRunLine(line)) {
            // Kept in the reading, not in the current run: beginRun copies it into runs opened
            // later, and runs already read keep their value.
            reading_.raceRunAtEnd = *raceRun;
            return;
        }
        // A status names its start number and race run itself, so it is stored apart from the runs
        // and may come before or after the run it concerns.
        if (auto status = readStatusLine(line, lineNumber)) {
            reading_.statuses.push_back(std::move(*status));
            return;
        }
        if (current() && !current()->ended()) {
            if (auto abandon = readAbandonLine(line, lineNumber)) {
                current()->abandoned = *abandon;
                return;
            }
            if (auto split = readSplitLine(line, lineNumber)) {
                current()->splits.push_back(*split);
                return;
            }
            if (auto stop = readStopLine(line, lineNumber)) {
                current()->stop = *stop;
                return;
            }
        }
        remark(ProtocolRemark{lineNumber, line});
    }

    ProtocolReading finish() {
        // Done at the end because the judgement needs all splits and the stop of a run. The result
        // is then moved out, so a collector serves for one reading.
        for (ProtocolRun& run : reading_.runs)
            run.resumed = looksResumed(run);
        return std::move(reading_);
    }

private:
    ProtocolRun* current() { return reading_.runs.empty() ? nullptr : &reading_.runs.back(); }

    // The current run has its number line and nothing else yet.
    bool awaitsStart() {
        // Remarks are not tested, so an unrecognized line between number line and start line does
        // not separate the two.
        const ProtocolRun* run = current();
        return run && run->startMark.isNull() && run->splits.empty() && !run->ended();
    }

    ProtocolRun& beginRun(int lineNumber) {
        ProtocolRun& run = reading_.runs.emplace_back();
        run.firstLine = lineNumber;
        run.raceRun = reading_.raceRunAtEnd;
        return run;
    }

    // Remarks before the first run have no run to belong to and go to the reading itself.
    void remark(ProtocolRemark remark) {
        (current() ? current()->remarks : reading_.remarks).push_back(std::move(remark));
    }

    ProtocolReading reading_;
};

} // namespace

std::optional<ProtocolTime> ReadProtocolTime(const QString& text) {
    // Captures 1 and 2 are hours and minutes, 3 is minutes without hours, 4 the seconds after
    // minutes, 5 seconds alone and 6 the fraction. The text must match as a whole, so callers trim
    // it first where blanks may surround it.
    static const QRegularExpression pattern(QStringLiteral(
        "^(?:(?:(\\d{1,2}):(\\d{2})|(\\d{1,2}))\\.(\\d{2})|(\\d{1,2}))(?:,(\\d{1,2}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // A part that is absent is captured as empty text, which toInt turns into 0; "45,13" thus has
    // 0 hours and 0 minutes.
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(match.hasCaptured(2) ? 2 : 3).toInt();
    const int seconds = match.captured(match.hasCaptured(4) ? 4 : 5).toInt();
    const QString fraction = match.captured(6);
    if (minutes > 59 || seconds > 59)
        return std::nullopt;
    const int fractionDigits = static_cast<int>(fraction.size());
    // One digit counts tenths and two count hundredths: ",5" is 500 ms, ",05" is 50 ms.
    const int fractionMilliseconds =
        fractionDigits == 0 ? 0 : fraction.toInt() * (fractionDigits == 1 ? 100 : 10);
    // "1:02.03,5" gives ((60 + 2) * 60 + 3) * 1000 + 500 = 3723500. The largest text, 99:59.59,99,
    // gives 359999990 and fits 32 bits.
    const std::int32_t milliseconds =
        ((hours * 60 + minutes) * 60 + seconds) * 1000 + fractionMilliseconds;
    return ProtocolTime{text, milliseconds, fractionDigits};
}

bool ProtocolRun::splitLimitReached(int splitLimit) const {
    // The number of the last split counts, not how many were read, since a resumed run may start
    // at a higher number. With a limit of 4 the answer turns true at split 3; a limit of 0 or less
    // never applies.
    const int splitsTaken = splits.empty() ? 0 : splits.back().number;
    return splitLimit > 0 && splitsTaken >= splitLimit - 1;
}

ProtocolReading ReadProtocolRuns(const QStringList& lines) {
    RunCollector collector;
    for (qsizetype i = 0; i < lines.size(); ++i)
        collector.read(lines.at(i), static_cast<int>(i + 1));
    return collector.finish();
}

std::optional<ProtocolCorrection> ReadCorrectionLine(const QString& line) {
    // Captures 3 to 5 are the old time, the new time and the reason. The time classes check
    // characters only; ReadProtocolTime decides below whether they form a time.
    static const QRegularExpression pattern = runOfRaceLine(
        "Korrektur",
        "alt\\s+(keine Zeit|[\\d:.,]+),\\s*neu\\s+([\\d:.,]+?)(?:,\\s*Grund:\\s?(.*))?");
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    const std::optional<ProtocolTime> newTime = ReadProtocolTime(match.captured(4));
    const bool hadTime = match.captured(3) != QLatin1String("keine Zeit");
    const std::optional<ProtocolTime> oldTime =
        hadTime ? ReadProtocolTime(match.captured(3)) : std::nullopt;
    // An unreadable old time rejects the line, so an empty oldTime in the result always stands for
    // "keine Zeit".
    if (!newTime || (hadTime && !oldTime))
        return std::nullopt;
    return ProtocolCorrection{match.captured(1).toInt(), match.captured(2).toInt(), oldTime,
                              *newTime, match.captured(5).trimmed()};
}

std::optional<ProtocolStatusLift> ReadStatusLiftedLine(const QString& line) {
    // Unlike in a status line, a reason needs "Grund:" before it. readStatusLine does not take
    // these lines, because it expects the colon directly after "Status".
    static const QRegularExpression pattern =
        runOfRaceLine("Status aufgehoben", "(DNS|DNF|DSQ)(?:,\\s*Grund:\\s?(.*))?");
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern admits a status's text only.
    return ProtocolStatusLift{match.captured(1).toInt(), match.captured(2).toInt(),
                              *RunStatusOfText(match.capturedView(3)), match.captured(4).trimmed()};
}

std::optional<std::int32_t> LastSplitRunTime(const QStringList& lines) {
    const ProtocolReading reading = ReadProtocolRuns(lines);
    // Only the newest run counts, ended or not; while it has no split, the splits of earlier runs
    // are not used instead.
    if (reading.runs.empty() || reading.runs.back().splits.empty())
        return std::nullopt;
    return reading.runs.back().splits.back().runTime.milliseconds;
}
