#include "protocol/format/ProtocolLines.h"

namespace ProtocolLines {

namespace {

QString rightAligned(const QString& text, int width) {
    return text.rightJustified(width, u' ');
}

QString rightAligned(int number, int width) {
    return rightAligned(QString::number(number), width);
}

// The run time and lap columns that split and stop lines share.
QString lapColumns(int lapNumber, const QString& lapTime) {
    return rightAligned(lapNumber, 4) + u'.' + rightAligned(lapTime, 8);
}

// Line breaks and other control characters become blanks: a pasted text written as it
// is would split the line and let any text, a forged split line included, into the
// protocol.
QString oneLine(QString text) {
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return text;
}

// "Nr. 7, 1. Durchgang": whose run a status or a correction is about.
QString runOfRace(int startNumber, int raceRun) {
    return QStringLiteral("Nr. ") + QString::number(startNumber) + QStringLiteral(", ") +
           QString::number(raceRun) + QStringLiteral(". Durchgang");
}

QString reasonColumn(const QString& reason) {
    const QString oneLineReason = oneLine(reason).trimmed();
    return oneLineReason.isEmpty() ? QString() : QStringLiteral(", Grund: ") + oneLineReason;
}

} // namespace

QString Mark(bool barrierEventActive) {
    return barrierEventActive ? QStringLiteral("A") : QStringLiteral("H");
}

QString TimeOfDay(const QTime& time) {
    QString text = rightAligned(time.hour(), 2) + u':' + rightAligned(time.minute(), 2) + u'.' +
                   rightAligned(time.second(), 2);
    // Only the hour may keep a leading blank; inside the text a blank is a zero.
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] == u' ')
            text[i] = u'0';
    }
    return text;
}

QString NumberLine(int runNumber, const QString& name) {
    return QStringLiteral("     Nr. : ") + QString::number(runNumber) + u' ' + oneLine(name);
}

QString StartLine(const QString& mark, const QString& timeOfDay) {
    // The zero run time is fixed text, whatever the display resolution.
    return mark + QStringLiteral("  Start : 00:00.00,00  ") + timeOfDay;
}

QString SplitLine(const QString& mark, const QString& runTime, int splitNumber,
                  const QString& lapTime) {
    return mark + QStringLiteral("  Split :") + rightAligned(runTime, 12) +
           lapColumns(splitNumber, lapTime);
}

QString StopLine(const QString& mark, const QString& runTime) {
    return mark + QStringLiteral("  Stopp :") + rightAligned(runTime, 12);
}

QString StopLine(const QString& mark, const QString& runTime, int lapNumber,
                 const QString& lapTime) {
    return StopLine(mark, runTime) + lapColumns(lapNumber, lapTime);
}

QString AbandonLine(const QString& mark, const QString& runTime) {
    return mark + QStringLiteral("  Abbruch:") + rightAligned(runTime, 12);
}

QString RaceRunLine(int raceRun) {
    return QStringLiteral("     ") + QString::number(raceRun) + QStringLiteral(". Durchgang");
}

QString StatusLine(int startNumber, int raceRun, RunStatus status, const QString& reason) {
    QString line = QStringLiteral("     Status : ") + runOfRace(startNumber, raceRun) +
                   QStringLiteral(", ") + RunStatusText(status);
    const QString oneLineReason = oneLine(reason).trimmed();
    if (!oneLineReason.isEmpty())
        line += QStringLiteral(", ") + oneLineReason;
    return line;
}

QString CorrectionLine(int startNumber, int raceRun, const QString& oldTime, const QString& newTime,
                       const QString& reason) {
    return QStringLiteral("     Korrektur : ") + runOfRace(startNumber, raceRun) +
           QStringLiteral(", alt ") + (oldTime.isEmpty() ? QStringLiteral("keine Zeit") : oldTime) +
           QStringLiteral(", neu ") + newTime + reasonColumn(reason);
}

QString StatusLiftedLine(int startNumber, int raceRun, RunStatus status, const QString& reason) {
    return QStringLiteral("     Status aufgehoben : ") + runOfRace(startNumber, raceRun) +
           QStringLiteral(", ") + RunStatusText(status) + reasonColumn(reason);
}

} // namespace ProtocolLines
