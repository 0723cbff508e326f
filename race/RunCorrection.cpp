/*
 * Checks what the operator types to correct a time or lift a status, and builds the protocol line
 * for it. OutcomeOf picks out what a run holds now; CorrectTime and LiftStatus compare the request
 * with that and return either a complete value or a German message to show. LineOf then turns the
 * value into its line. Nothing is stored or written here, so the caller must pass a current
 * outcome and record the line itself.
 */
#include "race/RunCorrection.h"

#include "protocol/format/ProtocolLines.h"
#include "protocol/format/TimeText.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// Points into the given vector, or is null when the run has no entry; OutcomeOf copies the entry
// at once, so the pointer does not outlive the vector.
template <typename Entry>
const Entry* entryOf(const std::vector<Entry>& entries, const RunOfRace& run) {
    const auto found = std::find_if(entries.begin(), entries.end(), [&run](const Entry& entry) {
        return entry.startNumber == run.startNumber && entry.run == run.raceRun;
    });
    return found == entries.end() ? nullptr : &*found;
}

QString statusText(const StatusEntry& status) {
    return status.reason.isEmpty()
               ? RunStatusText(status.status)
               : QStringLiteral("%1 (%2)").arg(RunStatusText(status.status), status.reason);
}

// Minutes and seconds with a colon, as a stopwatch shows them: "0:45,13".
std::optional<ProtocolTime> readMinutesWithColon(const QString& typed) {
    // Anchored at both ends, so extra text makes the whole input fail. The fraction is optional
    // but takes one or two digits after a comma.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?:,(\\d{1,2}))?$"));
    const QRegularExpressionMatch match = pattern.match(typed);
    // Seconds above 59 are refused rather than carried into the minutes: "1:75" is no time.
    if (!match.hasMatch() || match.captured(2).toInt() > 59)
        return std::nullopt;
    const QString fraction = match.captured(3);
    const int digits = static_cast<int>(fraction.size());
    // The digit count sets the weight of the fraction: "1:05,4" gives 65 * 1000 + 4 * 100 = 65400
    // ms, "0:45,13" gives 45000 + 13 * 10 = 45130 ms. The largest input, "99:59,99", fits easily
    // into 32 bits.
    const std::int32_t milliseconds =
        (match.captured(1).toInt() * 60 + match.captured(2).toInt()) * 1000 +
        (digits == 0 ? 0 : fraction.toInt() * (digits == 1 ? 100 : 10));
    // The text stays empty here; ReadTypedRunTime fills it in.
    return ProtocolTime{{}, milliseconds, digits};
}

} // namespace

// Time and status are looked up independently, so both, one or neither may be set.
RunOutcome OutcomeOf(const RaceRuns& runs, const RunOfRace& run) {
    RunOutcome outcome;
    if (const TimedRun* time = entryOf(runs.times, run))
        outcome.time = *time;
    if (const StatusEntry* status = entryOf(runs.statuses, run))
        outcome.status = *status;
    return outcome;
}

QString OutcomeText(const RunOutcome& outcome) {
    QStringList parts;
    if (outcome.time)
        parts.append(outcome.time->timeText);
    if (outcome.status)
        parts.append(statusText(*outcome.status));
    return parts.isEmpty() ? QStringLiteral("keine Zeit") : parts.join(QStringLiteral(", "));
}

std::variant<ProtocolTime, QString> ReadTypedRunTime(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QStringLiteral("Bitte die neue Zeit eingeben, z. B. 45,13 oder 1.05,43.");
    // The protocol's own notation goes first; the colon form is tried only for what that reader
    // refuses.
    std::optional<ProtocolTime> time = ReadProtocolTime(text);
    if (!time)
        time = readMinutesWithColon(text);
    if (!time)
        return QStringLiteral("„%1“ ist keine Zeit. Bitte so eingeben, wie das Protokoll Zeiten "
                              "schreibt: 45,13 (Sekunden), 1.05,43 (Minuten.Sekunden) oder "
                              "1:02.03,00 (Stunden:Minuten.Sekunden).")
            .arg(text);
    if (time->milliseconds == 0)
        return QStringLiteral("Eine Laufzeit von null ist keine Zeit.");
    // The text is built anew from the value, so that different ways of typing a time end in the
    // same protocol notation.
    time->text = TimeToText(time->milliseconds, time->fractionDigits);
    return *time;
}

QString SpokenRunTime(const ProtocolTime& time) {
    const std::int32_t seconds = time.milliseconds / 1000;
    QString secondsText = QString::number(seconds % 60);
    // Padding to three digits keeps leading zeros: 45030 ms with two digits gives "030", then
    // "03", so "45,03 s" and not "45,30 s". Further digits are cut off, not rounded.
    if (time.fractionDigits > 0)
        secondsText += u',' + QString::number(time.milliseconds % 1000)
                                  .rightJustified(3, u'0')
                                  .left(time.fractionDigits);
    QStringList parts;
    // From an hour on the minutes appear even when they are zero: 3605 s reads "1 h 0 min 5 s".
    if (seconds >= 3600)
        parts.append(QStringLiteral("%1 h").arg(seconds / 3600));
    if (seconds >= 60)
        parts.append(QStringLiteral("%1 min").arg(seconds / 60 % 60));
    parts.append(secondsText + QStringLiteral(" s"));
    return parts.join(u' ');
}

std::variant<TimeCorrection, QString> CorrectTime(const RunOutcome& now, const RunOfRace& run,
                                                  const QString& typedTime, const QString& reason) {
    const std::variant<ProtocolTime, QString> typed = ReadTypedRunTime(typedTime);
    if (const QString* problem = std::get_if<QString>(&typed))
        return *problem;
    const ProtocolTime& time = std::get<ProtocolTime>(typed);
    // The resolution counts as well: 45,1 and 45,10 are both 45100 ms, yet changing one into the
    // other is accepted as a correction.
    if (now.time && now.time->milliseconds == time.milliseconds &&
        now.time->fractionDigits == time.fractionDigits)
        return QStringLiteral("Nr. %1 hat im %2. Durchgang schon die Zeit %3.")
            .arg(run.startNumber)
            .arg(run.raceRun)
            .arg(now.time->timeText);
    // A reason of spaces alone counts as empty. It is checked after the time, so a time that does
    // not read is reported first.
    if (reason.trimmed().isEmpty())
        return QStringLiteral("Bitte einen Grund für die Korrektur angeben.");
    // A run without a time gets an empty old time. A status it may have is left out of the
    // correction.
    return TimeCorrection{.run = run,
                          .oldTime = now.time ? now.time->timeText : QString(),
                          .newTime = time.text,
                          .reason = reason.trimmed()};
}

std::variant<StatusLift, QString> LiftStatus(const RunOutcome& now, const RunOfRace& run,
                                             const QString& reason) {
    if (!now.status)
        return QStringLiteral("Nr. %1 hat im %2. Durchgang keinen Status.")
            .arg(run.startNumber)
            .arg(run.raceRun);
    if (reason.trimmed().isEmpty())
        return QStringLiteral("Bitte einen Grund angeben, warum der Status aufgehoben wird.");
    // Takes the status along, so that the line can name what was lifted.
    return StatusLift{.run = run, .status = now.status->status, .reason = reason.trimmed()};
}

QString LineOf(const TimeCorrection& correction) {
    return ProtocolLines::CorrectionLine(correction.run.startNumber, correction.run.raceRun,
                                         correction.oldTime, correction.newTime, correction.reason);
}

QString LineOf(const StatusLift& lift) {
    return ProtocolLines::StatusLiftedLine(lift.run.startNumber, lift.run.raceRun, lift.status,
                                           lift.reason);
}

std::optional<RunOfRace> RunAtLine(const QStringList& lines, qsizetype index) {
    // An index outside the text, as with an empty protocol, gives no proposal.
    if (index < 0 || index >= lines.size())
        return std::nullopt;
    const QString& line = lines.at(index);
    // Lines that name their own run are asked first, since they may concern another run than the
    // one they stand in.
    if (const auto correction = ReadCorrectionLine(line))
        return RunOfRace{correction->startNumber, correction->raceRun};
    if (const auto lift = ReadStatusLiftedLine(line))
        return RunOfRace{lift->startNumber, lift->raceRun};
    if (const ProtocolReading alone = ReadProtocolRuns({line}); !alone.statuses.empty())
        return RunOfRace{alone.statuses.front().startNumber, alone.statuses.front().raceRun};
    // Reads everything from the top through this line, because number and run of the race are set
    // by lines above it. The last run begun by then counts, so a remark after a stop still
    // proposes the finished run.
    const ProtocolReading upToLine = ReadProtocolRuns(lines.mid(0, index + 1));
    // If the last run has no number there is no proposal, even when earlier runs had one.
    if (upToLine.runs.empty() || !upToLine.runs.back().number)
        return std::nullopt;
    return RunOfRace{*upToLine.runs.back().number, upToLine.runs.back().raceRun};
}
