/*
 * Turns the bytes of a CSV file into table rows in three steps that share no state: decoding to
 * text, finding the separator, and splitting into records. ReadCsvTable() walks the text once and
 * hands each finished record to addRecord(), which trims it, skips it when empty and applies the
 * limits. Past the row limit the caller gets the error with an empty table.
 */
#include "race/import/CsvTable.h"

#include "platform/Windows1252.h"

#include <QStringDecoder>
#include <array>

namespace {

bool startsWith(const QByteArray& bytes, const char* mark) {
    return bytes.startsWith(QByteArrayView(mark));
}

// Adds a record unless it holds no text at all (the empty lines and ";;;" rows that
// spreadsheets leave below a table).
bool addRecord(SpreadsheetReading& reading, QStringList& fields, int number,
               const SpreadsheetLimits& limits) {
    bool empty = true;
    for (QString& field : fields) {
        field = field.trimmed();
        empty = empty && field.isEmpty();
    }
    // Surplus cells are cut without an error, unlike surplus rows.
    if (fields.size() > limits.columns)
        fields.resize(limits.columns);
    if (!empty) {
        // Only rows with text count here: under a limit of 3 the fourth such row fails, however
        // many empty ones lie between.
        if (int(reading.table.rows.size()) >= limits.rows) {
            reading.error = QStringLiteral("Die Datei hat mehr als %1 Zeilen.").arg(limits.rows);
            return false;
        }
        reading.table.rows.push_back({number, fields});
    }
    fields.clear();
    return true;
}

} // namespace

QString DecodeSpreadsheetText(const QByteArray& bytes) {
    if (startsWith(bytes, "\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (startsWith(bytes, "\xFF\xFE") || startsWith(bytes, "\xFE\xFF")) {
        QStringDecoder decoder(startsWith(bytes, "\xFF\xFE") ? QStringConverter::Utf16LE
                                                             : QStringConverter::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    // Stateless makes a character cut off at the end an error instead of a wait for more bytes.
    // The byte FC, "ü" in Windows-1252, is never valid UTF-8, so such a text goes on to the
    // fallback below.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Windows1252::decode(bytes);
}

QChar DetectCsvSeparator(const QString& text) {
    static constexpr std::array<char16_t, 3> candidates{u';', u'\t', u','};
    std::array<int, 3> counts{};
    // A doubled quote flips this twice and so changes nothing. The heading line "a;b",c,d counts
    // two commas and no semicolon.
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted)
            for (std::size_t i = 0; i < candidates.size(); ++i)
                counts[i] += c == candidates[i] ? 1 : 0;
    }
    std::size_t best = 0;
    // Only a higher count replaces the best, so a tie goes to the earlier candidate, and a line
    // without separators gives the semicolon.
    for (std::size_t i = 1; i < candidates.size(); ++i)
        if (counts[i] > counts[best])
            best = i;
    return QChar(candidates[best]);
}

SpreadsheetReading ReadCsvTable(const QString& text, QChar separator,
                                const SpreadsheetLimits& limits) {
    SpreadsheetReading reading;
    QStringList fields;
    QString field;
    int record = 1;
    bool quoted = false;
    bool fieldStarted = false; // something was read into this record
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"') {
                field += c;
            } else if (i + 1 < size && text[i + 1] == u'"') {
                // Two quotes inside a quoted field stand for one, so the second is skipped.
                field += c;
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == u'"' && field.trimmed().isEmpty()) {
            // A quote opens a field only when nothing but blanks came before it, and those are
            // dropped. Later in a field, as in 5"x, it is ordinary text.
            quoted = true;
            field.clear();
            fieldStarted = true;
        } else if (c == separator) {
            fields.append(field);
            field.clear();
            fieldStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            // CR LF is one line end; without the skip, LF would end a second, empty record.
            if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
                ++i;
            fields.append(field);
            field.clear();
            if (!addRecord(reading, fields, record, limits))
                return {{}, reading.error};
            // Skipped records count too: after an empty second line the next row still has number
            // 3.
            ++record;
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // Takes in a last record without a line end; a text that ends in a line break adds none.
    if (fieldStarted || !field.isEmpty()) {
        fields.append(field);
        if (!addRecord(reading, fields, record, limits))
            return {{}, reading.error};
    }
    return reading;
}
