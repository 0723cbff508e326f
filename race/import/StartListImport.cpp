/*
 * Turns a spreadsheet file into participants in two steps that can run apart. ReadStartListSheet
 * loads the file and splits it into headings and the rows below; TakeStartList then checks those
 * rows against a column mapping, so the same sheet can be mapped again without reading the file
 * twice. ReadStartListFile joins both with the mapping recognised from the headings. Failures
 * travel as German texts in the `error` fields. The workbook reader is shared state of the program
 * and has to be set before a workbook can be read.
 */
#include "race/import/StartListImport.h"

#include "platform/RegularFile.h"
#include "race/import/CsvTable.h"

#include <QHash>
#include <QRegularExpression>
#include <optional>
#include <utility>

namespace {

constexpr int headingSearchRows = 10;

XlsxReader xlsxReader;

// The size limit is checked twice: by the reported size before reading, and by the bytes actually
// read. Content picks the reader, so a workbook named .csv still goes to xlsxReader.
SpreadsheetReading readSpreadsheet(const QString& path, const SpreadsheetLimits& limits) {
    RegularFile file(path);
    if (!file.open())
        return {{}, file.errorString()};
    if (file.size() > limits.fileBytes)
        return {{},
                QStringLiteral("Die Datei ist größer als %1 MB.")
                    .arg(limits.fileBytes / (1024 * 1024))};
    // One byte more than allowed is requested, so that a file which grew after the size check
    // shows up as too large instead of being cut off silently.
    const QByteArray bytes = file.read(limits.fileBytes + 1);
    if (!file.errorString().isEmpty())
        return {{}, file.errorString()};
    if (bytes.size() > limits.fileBytes)
        return {{},
                QStringLiteral("Die Datei ist größer als %1 MB.")
                    .arg(limits.fileBytes / (1024 * 1024))};
    // These four bytes open a zip archive's first entry, and an .xlsx workbook is a zip archive.
    // Anything else is decoded as CSV text.
    if (bytes.startsWith("PK\x03\x04")) {
        if (!xlsxReader)
            return {{}, QStringLiteral("Arbeitsmappen (.xlsx) können nicht gelesen werden.")};
        return xlsxReader(bytes, limits);
    }
    const QString text = DecodeSpreadsheetText(bytes);
    return ReadCsvTable(text, DetectCsvSeparator(text), limits);
}

// An unmapped field (column below 0) and a row shorter than the mapped column both give an empty
// string, so callers need no range check of their own.
QString cell(const SpreadsheetTable::Row& row, const ColumnMapping& mapping, StartListField field) {
    const int column = mapping.column(field);
    return column >= 0 && column < row.cells.size() ? row.cells[column].trimmed() : QString();
}

// The digit limit is tested before the conversion and keeps toInt within range: with 6 digits the
// largest result is 999999. Signs, blanks and decimal points give nothing.
std::optional<int> wholeNumber(const QString& text, int digits) {
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    if (text.size() > digits || !number.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

} // namespace

void SetXlsxReader(XlsxReader reader) {
    xlsxReader = std::move(reader);
}

StartListSheet ReadStartListSheet(const QString& path, const SpreadsheetLimits& limits) {
    SpreadsheetReading reading = readSpreadsheet(path, limits);
    StartListSheet sheet;
    if (!reading.error.isEmpty()) {
        sheet.error = reading.error;
        return sheet;
    }
    std::vector<SpreadsheetTable::Row>& rows = reading.table.rows;
    if (rows.empty()) {
        sheet.error = QStringLiteral("Die Datei enthält keine Zeilen.");
        return sheet;
    }
    // Index 0 stays in force when no row within the search range has a start number heading. With
    // a title in the first row and the headings in the third, `heading` becomes 2 and the data
    // begins at index 3.
    std::size_t heading = 0;
    for (std::size_t i = 0; i < rows.size() && i < headingSearchRows; ++i)
        if (RecognisedColumns(rows[i].cells).column(StartListField::StartNumber) >= 0) {
            heading = i;
            break;
        }
    sheet.headings = rows[heading].cells;
    sheet.headingRow = rows[heading].number;
    // The headings were copied above, so the rows below them can be moved out of `reading`, which
    // is not used again.
    sheet.rows.rows.assign(std::make_move_iterator(rows.begin() + qsizetype(heading) + 1),
                           std::make_move_iterator(rows.end()));
    return sheet;
}

StartListImport TakeStartList(const StartListSheet& sheet, const ColumnMapping& mapping) {
    StartListImport result;
    if (!sheet.error.isEmpty()) {
        result.error = sheet.error;
        return result;
    }
    if (mapping.column(StartListField::StartNumber) < 0) {
        result.error = QStringLiteral("Keine Spalte ist der Startnummer zugeordnet.");
        return result;
    }

    // Keeps the file's row number beside the participant, because whether the start number is
    // unique is known only after the last row.
    struct Candidate {
        int row;
        Participant participant;
    };
    // First pass: each row either fails at once or becomes a candidate. Second pass: candidates
    // whose number occurs once are taken, the others fail.
    std::vector<Candidate> candidates;
    QHash<int, QList<int>> rowsOfNumber;
    for (const SpreadsheetTable::Row& row : sheet.rows.rows) {
        const QString number = cell(row, mapping, StartListField::StartNumber);
        const QString year = cell(row, mapping, StartListField::YearOfBirth);
        const std::optional<int> startNumber = wholeNumber(number, 6);
        const std::optional<int> yearOfBirth = wholeNumber(year, 4);
        // The empty case comes first because wholeNumber gives nothing for empty text as well, and
        // the reason would then quote an empty number.
        if (number.isEmpty()) {
            result.failedRows.push_back({row.number, QStringLiteral("keine Startnummer")});
        } else if (!startNumber || *startNumber == 0) {
            result.failedRows.push_back(
                {row.number,
                 QStringLiteral("Startnummer „%1“ ist keine Zahl von 1 bis 999999").arg(number)});
        } else if (!year.isEmpty() && !yearOfBirth) {
            result.failedRows.push_back(
                {row.number, QStringLiteral("Jahrgang „%1“ ist keine Jahreszahl").arg(year)});
        } else {
            // Only rows that passed the checks above are counted here.
            rowsOfNumber[*startNumber].append(row.number);
            candidates.push_back(
                {row.number, Participant{*startNumber, cell(row, mapping, StartListField::Surname),
                                         cell(row, mapping, StartListField::FirstName),
                                         cell(row, mapping, StartListField::Club),
                                         cell(row, mapping, StartListField::Category),
                                         year.isEmpty() ? std::nullopt : yearOfBirth}});
        }
    }
    for (Candidate& candidate : candidates) {
        const QList<int>& rows = rowsOfNumber.value(candidate.participant.startNumber);
        if (rows.size() == 1) {
            result.participants.push_back(std::move(candidate.participant));
            continue;
        }
        // Names the other rows with the same number: if rows 4, 7 and 9 share one, the reason for
        // row 7 lists "4, 9".
        QStringList others;
        for (const int row : rows)
            if (row != candidate.row)
                others.append(QString::number(row));
        result.failedRows.push_back(
            {candidate.row, QStringLiteral("Startnummer %1 steht auch in Zeile %2")
                                .arg(candidate.participant.startNumber)
                                .arg(others.join(QStringLiteral(", ")))});
    }
    // Duplicates were appended after the failures of the first pass, so the list is put back into
    // the order of the file.
    std::stable_sort(result.failedRows.begin(), result.failedRows.end(),
                     [](const FailedRow& a, const FailedRow& b) { return a.row < b.row; });
    return result;
}

StartListImport ReadStartListFile(const QString& path) {
    const StartListSheet sheet = ReadStartListSheet(path);
    return TakeStartList(sheet, RecognisedColumns(sheet.headings));
}
