/*
 * Reads run times back from the protocol's text so that an interrupted run can go on with correct
 * laps. The search walks the lines backwards, cuts the run time out of the first split line it
 * meets and has it converted to milliseconds. The text for a start that is too old stands apart
 * from this.
 */
#include "timing/ResumedRun.h"

#include <QRegularExpression>

namespace {

// hh:mm.ss,f(f) with every part before the seconds optional, as the leading zeros
// and separators are trimmed.
const QRegularExpression& timeTextPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?:(?:(\d{1,2}):)?(\d{1,2})\.)?(\d{1,2})(?:,(\d{1,2}))?$)"));
    return pattern;
}

// "H  Split :     1.05,43   1.    0,00": mark, run time, split number, lap time.
const QRegularExpression& splitLinePattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[HA]  Split :\s*(\S+)\s*\d+\.\s*\S+$)"));
    return pattern;
}

bool isStartLine(const QString& line) {
    return line.size() > 3 && line.mid(1).startsWith(QLatin1String("  Start :"));
}

} // namespace

std::optional<std::int32_t> TextToTime(QStringView text) {
    const QRegularExpressionMatch match = timeTextPattern().match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    // A part that is absent captures nothing and counts as 0, so "59" is 59 seconds.
    const auto part = [&match](int index) { return match.capturedView(index).toInt(); };
    const QStringView fraction = match.capturedView(4);
    // One digit is tenths, two are hundredths.
    const int fractionMs = fraction.isEmpty()     ? 0
                           : fraction.size() == 1 ? fraction.toInt() * 100
                                                  : fraction.toInt() * 10;
    // "1:02.03,4" gives 3723 seconds and 400 ms, so 3723400. With two digits a part at most, the
    // result stays below 363 million and fits 32 bits.
    return static_cast<std::int32_t>(((part(1) * 60 + part(2)) * 60 + part(3)) * 1000 + fractionMs);
}

std::optional<std::int32_t> LastSplitRunTime(const QStringList& protocolLines) {
    for (auto line = protocolLines.crbegin(); line != protocolLines.crend(); ++line) {
        if (isStartLine(*line))
            return std::nullopt;
        const QRegularExpressionMatch match = splitLinePattern().match(*line);
        // A split time that can't be read ends the search with nothing; earlier splits are not
        // tried.
        if (match.hasMatch())
            return TextToTime(match.capturedView(1));
    }
    return std::nullopt;
}

QString TooOldToResumeText(std::int64_t elapsedMilliseconds) {
    // Whole hours, the rest dropped: 360,000,000 ms are 100 hours, shown as 4 days and 4 hours.
    const std::int64_t hours = elapsedMilliseconds / 3'600'000;
    return QStringLiteral("Der gespeicherte Start liegt %1 Tage und %2 Stunden zurück.\n"
                          "Ein Lauf über 99 Stunden kann nicht fortgesetzt werden.")
        .arg(hours / 24)
        .arg(hours % 24);
}
