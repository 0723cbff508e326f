/*
 * Reads the first sheet of a workbook into table rows. findParts looks up which archive parts hold
 * the sheet and the shared strings, the shared strings are loaded into a list, and then the sheet
 * is streamed row by row, with cellText resolving each cell. The helpers share one forward-only
 * XML reader with their caller: each starts on an opening element and leaves the reader on its
 * closing one, so the outer loop can go on from there. Any failure gives an error text and an
 * empty table.
 */
#include "race/import/XlsxTable.h"

#include "race/import/ZipArchive.h"

#include <QHash>
#include <QXmlStreamReader>
#include <cmath>
#include <optional>

namespace {

constexpr qint64 smallPartBytes = 1024 * 1024; // workbook and its relations

// The text of the element the reader stands on, or of its <t> children (rich text runs),
// leaving out phonetic runs.
QString textOf(QXmlStreamReader& xml) {
    QString text;
    const QString element = xml.name().toString();
    // Counts the open child elements. The closing element met at depth 0 is that of the element
    // the reader started on, and reading stops there.
    int depth = 0;
    bool phonetic = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // Stays set for the elements nested in the phonetic run, whose text would otherwise be
            // added to the cell's text a second time in another script.
            phonetic = phonetic || xml.name() == u"rPh";
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 0)
                break;
            --depth;
            if (xml.name() == u"rPh")
                phonetic = false;
        } else if (token == QXmlStreamReader::Characters && !phonetic) {
            text += xml.text();
        }
    }
    return text;
}

// An archive holds no document type definitions; refusing them keeps entity
// expansion out.
bool refusedDtd(const QXmlStreamReader& xml) {
    // The loops test this before reading on, so the DTD remains the current token when they stop.
    // The same test after the loop therefore still tells a refused file from one read to its end.
    return xml.tokenType() == QXmlStreamReader::DTD;
}

// Matches by local name and any namespace, so the prefix the workbook uses does not matter. A
// plain `id` attribute without a namespace is passed over.
QString relationId(const QXmlStreamReader& xml) {
    for (const QXmlStreamAttribute& attribute : xml.attributes())
        if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
            return attribute.value().toString();
    return QString();
}

// A relation's target as a name inside the archive: relative to xl/, or from the root.
QString partName(QString target) {
    // "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml" both become
    // "xl/worksheets/sheet1.xml", while "../data/a.xml" becomes "data/a.xml". A ".." at the root
    // is dropped, so the name cannot climb out of the archive.
    if (target.startsWith(u'/'))
        target.remove(0, 1);
    else
        target.prepend(QStringLiteral("xl/"));
    QStringList parts;
    for (const QString& part : target.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (part != u".") {
            parts.append(part);
        }
    }
    return parts.join(u'/');
}

// The preset names are the usual ones and hold wherever the relations give nothing better.
struct WorkbookParts {
    QString sheet = QStringLiteral("xl/worksheets/sheet1.xml");
    QString sharedStrings = QStringLiteral("xl/sharedStrings.xml");
};

// Does not fail: the error text is local and dropped, and the presets are returned when either
// index part cannot be read. If the preset names are wrong too, reading the sheet reports it.
WorkbookParts findParts(const ZipArchive& archive) {
    WorkbookParts parts;
    QString error;
    const std::optional<QByteArray> workbook =
        archive.read(QStringLiteral("xl/workbook.xml"), smallPartBytes, error);
    const std::optional<QByteArray> relations =
        archive.read(QStringLiteral("xl/_rels/workbook.xml.rels"), smallPartBytes, error);
    if (!workbook || !relations)
        return parts;

    // The sheet list gives only a relation id, such as "rId3"; the relations part then maps that
    // id to a file name. The first listed sheet need not be sheet1.xml.
    QString firstSheetId;
    QXmlStreamReader xml(*workbook);
    while (!xml.atEnd() && firstSheetId.isEmpty() && !refusedDtd(xml))
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet")
            firstSheetId = relationId(xml);

    QXmlStreamReader rels(*relations);
    while (!rels.atEnd() && !refusedDtd(rels)) {
        if (rels.readNext() != QXmlStreamReader::StartElement || rels.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes attributes = rels.attributes();
        const QString target = partName(attributes.value(QLatin1String("Target")).toString());
        if (attributes.value(QLatin1String("Id")) == firstSheetId)
            parts.sheet = target;
        else if (attributes.value(QLatin1String("Type")).endsWith(u"/sharedStrings"))
            parts.sharedStrings = target;
    }
    return parts;
}

std::optional<QStringList> readSharedStrings(const ZipArchive& archive, const QString& name,
                                             const SpreadsheetLimits& limits, QString& error) {
    // A workbook without shared strings is valid, for example one with numbers only, so a missing
    // part gives an empty list and not an error.
    if (!archive.contains(name))
        return QStringList();
    const std::optional<QByteArray> bytes = archive.read(name, limits.partBytes, error);
    if (!bytes)
        return std::nullopt;
    QStringList strings;
    QXmlStreamReader xml(*bytes);
    // Cells refer to these strings by position. Each <si> adds exactly one entry, even an empty
    // one, or later indexes would shift.
    while (!xml.atEnd() && !refusedDtd(xml))
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            strings.append(textOf(xml));
    if (xml.hasError() || refusedDtd(xml)) {
        error = QStringLiteral("Die Texte der Arbeitsmappe sind nicht lesbar.");
        return std::nullopt;
    }
    return strings;
}

// "B7" gives column 1 (from 0); nothing without letters.
std::optional<int> columnOf(QStringView reference) {
    int column = 0;
    int letters = 0;
    for (const QChar c : reference) {
        if (c < u'A' || c > u'Z')
            break;
        // Base 26 with digits from 1 to 26: "AB12" gives A = 1, then 1 * 26 + 2 = 28, and so
        // column 27 counted from 0.
        column = column * 26 + (c.unicode() - u'A' + 1);
        // A fourth letter gives nothing, which also keeps `column` far from overflowing.
        if (++letters > 3)
            return std::nullopt;
    }
    if (letters == 0)
        return std::nullopt;
    return column - 1;
}

// A number as a person would type it: 12 rather than 12.0 or 1.2E1.
QString numberText(const QString& value) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value;
    // Below 1e15 a whole double converts to qint64 exactly.
    if (std::floor(number) == number && std::fabs(number) < 1e15)
        return QString::number(static_cast<qint64>(number));
    // Fifteen significant digits hide binary rounding: a stored 0.30000000000000004 becomes "0.3".
    return QString::number(number, 'g', 15);
}

// Collects the raw value up to the closing </c> and interprets it only afterwards by the cell's
// type. The formula itself is skipped; its stored result is in <v>.
QString cellText(QXmlStreamReader& xml, const QStringList& sharedStrings) {
    const QString type = xml.attributes().value(QLatin1String("t")).toString();
    QString value;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"c")
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"v")
            value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.name() == u"is")
            value = textOf(xml);
        else if (xml.name() == u"f")
            xml.skipCurrentElement();
    }
    if (type == u"s") {
        bool ok = false;
        // The value is an index into the shared strings here. An index that is no number or out of
        // range gives an empty cell instead of failing the import.
        const int index = value.toInt(&ok);
        return ok && index >= 0 && index < sharedStrings.size() ? sharedStrings[index] : QString();
    }
    // Text types are returned unchanged, so a text cell "007" keeps its zeros, whereas numberText
    // would make it "7".
    if (type == u"inlineStr" || type == u"str" || type == u"e")
        return value;
    if (type == u"b")
        return value == u"1" ? QStringLiteral("WAHR") : QStringLiteral("FALSCH");
    return numberText(value);
}

} // namespace

SpreadsheetReading ReadXlsxTable(const QByteArray& workbook, const SpreadsheetLimits& limits) {
    // The archive reads from `workbook` without copying it; the caller's bytes stay alive for the
    // whole call.
    const ZipArchive archive(workbook);
    if (!archive.isOpen())
        return {{}, QStringLiteral("Die Datei ist keine lesbare Excel-Arbeitsmappe (.xlsx).")};
    const WorkbookParts parts = findParts(archive);

    SpreadsheetReading reading;
    const std::optional<QStringList> sharedStrings =
        readSharedStrings(archive, parts.sharedStrings, limits, reading.error);
    if (!sharedStrings)
        return {{}, reading.error};
    const std::optional<QByteArray> sheet =
        archive.read(parts.sheet, limits.partBytes, reading.error);
    if (!sheet)
        return {{}, reading.error};

    QXmlStreamReader xml(*sheet);
    int nextRow = 1;
    while (!xml.atEnd() && !refusedDtd(xml)) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"row")
            continue;
        bool numbered = false;
        const int number = xml.attributes().value(QLatin1String("r")).toInt(&numbered);
        // A row without a usable number follows the one before it: after r="3" an unnumbered row
        // is 4. Empty rows are left out of the table but still advance the count, so messages name
        // the row the user sees.
        SpreadsheetTable::Row row{numbered && number > 0 ? number : nextRow, {}};
        nextRow = row.number + 1;
        bool empty = true;
        int nextColumn = 0;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == u"row")
                break;
            if (token != QXmlStreamReader::StartElement || xml.name() != u"c")
                continue;
            const std::optional<int> column = columnOf(xml.attributes().value(QLatin1String("r")));
            // A cell without a reference sits right of its predecessor: after "B2" comes column 2,
            // counted from 0.
            const int at = column.value_or(nextColumn);
            nextColumn = at + 1;
            // The cell is read even when its column is beyond the limit, which moves the reader
            // past it. Such cells are then dropped without an error.
            const QString text = cellText(xml, *sharedStrings).trimmed();
            if (at >= limits.columns || text.isEmpty())
                continue;
            // Fills gaps with empty strings so that an index in `cells` is the sheet's column:
            // with only A and D filled, the row has four cells.
            while (row.cells.size() <= at)
                row.cells.append(QString());
            row.cells[at] = text;
            empty = false;
        }
        if (empty)
            continue;
        // Only rows with content count towards the limit, and exactly limits.rows of them are
        // accepted.
        if (int(reading.table.rows.size()) >= limits.rows)
            return {{}, QStringLiteral("Die Datei hat mehr als %1 Zeilen.").arg(limits.rows)};
        reading.table.rows.push_back(std::move(row));
    }
    // Rows read before the damage are discarded, so a broken sheet does not pass for a shorter
    // one.
    if (xml.hasError() || refusedDtd(xml))
        return {{}, QStringLiteral("Das erste Blatt der Arbeitsmappe ist nicht lesbar.")};
    return reading;
}
