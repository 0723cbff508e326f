/*
 * Writes the results as CSV and as JSON. The CSV is made from the finished sheet, so it has the
 * same texts as the window, in one flat table. The JSON is made from the ranking itself and keeps
 * what the sheet merges or leaves out, such as the two parts of a name, the standing and the
 * organiser.
 */
#include "race/output/RaceResultsText.h"

#include "protocol/format/RunStatus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// A time behind ("+1,45") is a number to a spreadsheet, never a formula.
bool isSignedTime(const QString& text) {
    // After the sign and a first digit only digits, points, colons and commas may follow, so
    // "+1,45" matches and "+A1" does not. The expression is built once and kept.
    static const QRegularExpression signedTime(QStringLiteral("^[+-][0-9][0-9.:,]*$"));
    return signedTime.match(text).hasMatch();
}

QString csvField(const QString& text) {
    // A text that a spreadsheet would take for a formula gets an apostrophe in front: "=A1"
    // becomes "'=A1".
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    QString value = text;
    if (!value.isEmpty() && formulaStarts.contains(value.front()) && !isSignedTime(value))
        value.prepend(u'\'');
    // Semicolons separate the fields, so the commas in times and names need no quotes.
    if (!value.contains(u';') && !value.contains(u'"') && !value.contains(u'\n') &&
        !value.contains(u'\r'))
        return value;
    // Inner quotes are doubled before the outer ones are added, which must stay single: a "b"
    // becomes "a ""b""".
    value.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + value + u'"';
}

QString csvRecord(const QStringList& fields) {
    QStringList escaped;
    for (const QString& field : fields)
        escaped.append(csvField(field));
    // Every record ends with a line break, the last one included.
    return escaped.join(u';') + QStringLiteral("\r\n");
}

// These words are part of the JSON and do not follow the German texts of the sheet. A standing
// without a case of its own would come out as "not_started".
const char* standingName(Standing standing) {
    switch (standing) {
    case Standing::Ranked:
        return "ranked";
    case Standing::Incomplete:
        return "incomplete";
    case Standing::Dnf:
        return "dnf";
    case Standing::Dns:
        return "dns";
    case Standing::Dsq:
        return "dsq";
    case Standing::Forerunner:
        return "forerunner";
    case Standing::NotStarted:
        break;
    }
    return "not_started";
}

// What a run lacks is left out, not written as null. A run with nothing to tell is still an empty
// object, so the position in the array keeps telling which run it is.
QJsonObject runOf(const RunResult& run) {
    QJsonObject object;
    if (run.time)
        object.insert(QStringLiteral("time"), run.time->text);
    if (run.status)
        object.insert(QStringLiteral("status"), RunStatusText(*run.status));
    if (!run.reason.isEmpty())
        object.insert(QStringLiteral("reason"), run.reason);
    return object;
}

// The rank is written as it is, even where the sheet leaves its cell empty for want of a positive
// one.
QJsonObject entryOf(const RankedEntry& entry) {
    const Participant& participant = entry.participant;
    QJsonArray runs;
    for (const RunResult& run : entry.runs)
        runs.append(runOf(run));
    QJsonObject object{
        {QStringLiteral("rank"), entry.rank},
        {QStringLiteral("standing"), QString::fromLatin1(standingName(entry.standing))},
        {QStringLiteral("startNumber"), participant.startNumber},
        {QStringLiteral("surname"), participant.surname},
        {QStringLiteral("firstName"), participant.firstName},
        {QStringLiteral("club"), participant.club},
        {QStringLiteral("runs"), runs},
    };
    if (participant.yearOfBirth)
        object.insert(QStringLiteral("yearOfBirth"), *participant.yearOfBirth);
    if (entry.total)
        object.insert(QStringLiteral("total"), entry.total->text);
    // The leader and those tied with the leader are behind no one, as on the sheet.
    if (entry.behind && entry.behind->milliseconds > 0)
        object.insert(QStringLiteral("behind"), u'+' + entry.behind->text);
    return object;
}

} // namespace

QByteArray RaceResultsCsv(const RaceResultsSheet& sheet) {
    // The category becomes the first column of every row, as a flat table has no sections. A
    // category without rows therefore does not appear.
    QString text = csvRecord(QStringList{QStringLiteral("Klasse")} + sheet.headings);
    for (const RaceResultsSheet::Section& section : sheet.sections)
        for (const RaceResultsSheet::Row& row : section.rows)
            text += csvRecord(QStringList{section.category} + row.cells);
    // The UTF-8 byte order mark lets spreadsheets recognise the encoding, so that umlauts come out
    // right.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QByteArray RaceResultsJson(const RaceRanking& ranking) {
    QJsonArray categories;
    for (const RankedCategory& category : ranking.categories) {
        QJsonArray entries;
        for (const RankedEntry& entry : category.entries)
            entries.append(entryOf(entry));
        // The name goes out as it is in the ranking: an empty one stays empty here and does not
        // become "Ohne Klasse".
        categories.append(QJsonObject{{QStringLiteral("name"), category.name},
                                      {QStringLiteral("entries"), entries}});
    }
    // Written even when empty, so a reader can count on the key.
    QJsonArray forerunners;
    for (const RankedEntry& entry : ranking.forerunners)
        forerunners.append(entryOf(entry));
    const Race& race = ranking.race;
    // A race without a valid date gets an empty string for it.
    const QJsonObject document{
        {QStringLiteral("race"),
         QJsonObject{{QStringLiteral("name"), race.name},
                     {QStringLiteral("date"), race.date.toString(Qt::ISODate)},
                     {QStringLiteral("place"), race.place},
                     {QStringLiteral("organiser"), race.organiser},
                     {QStringLiteral("runs"), race.runCount}}},
        {QStringLiteral("rankedRuns"), ranking.rankedRuns},
        {QStringLiteral("categories"), categories},
        {QStringLiteral("forerunners"), forerunners},
    };
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}
