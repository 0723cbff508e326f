/*
 * Writes race results to a chosen path as CSV, Excel workbook or PDF. All three start from the
 * same RaceResultsSheet and return a message when writing fails. CSV and PDF are passed on almost
 * directly, while the workbook is laid out by sheetOf, written to a temporary folder and saved
 * from there as bytes.
 */
#include "race/output/RaceResultsFiles.h"

#include "controls/print/PrintedDocument.h"
#include "office/xlsx/XlsxFile.h"
#include "platform/Errors.h"
#include "platform/SaveChosenFile.h"
#include "race/output/RaceResultsText.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

namespace {

// Excel counts time in days.
constexpr double millisecondsPerDay = 86'400'000.0;

// The brackets let hours run past 24 instead of starting again at 0. Two fraction digits give
// "[h]:mm:ss.00".
QByteArray timeFormat(int fractionDigits) {
    QByteArray format = "[h]:mm:ss";
    if (fractionDigits > 0)
        format += '.' + QByteArray(fractionDigits, '0');
    return format;
}

// Rank ("3."), start number and year of birth as numbers, so that the sheet sorts them.
std::optional<double> numberIn(int column, const QString& text) {
    if (column != RaceResultsSheet::rankColumn && column != RaceResultsSheet::numberColumn &&
        column != RaceResultsSheet::yearColumn)
        return std::nullopt;
    bool ok = false;
    // "3." becomes 3. Empty or other text does not convert and gives nothing, so the caller treats
    // the cell as text.
    const double number = QString(text).remove(u'.').toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

XlsxSheet sheetOf(const RaceResultsSheet& results) {
    XlsxSheet sheet(QStringLiteral("Ergebnisse"));
    const XlsxSheet::StyleId bold = sheet.style({.bold = true});
    const XlsxSheet::StyleId title = sheet.style({.bold = true, .fontSize = 14});
    // Indexed by the number of fraction digits, 0 to 2.
    XlsxSheet::StyleId times[3];
    for (int digits = 0; digits < 3; ++digits)
        times[digits] = sheet.style({.numberFormat = timeFormat(digits), .alignRight = true});
    sheet.setColumnWidth(2, 3, 24);
    sheet.setColumnWidth(5, int(results.headings.size()) - 1, 13);

    int row = 0;
    sheet.addText(row, 0, results.heading, title);
    row += 2;
    for (const RaceResultsSheet::Section& section : results.sections) {
        sheet.addText(row++, 0, section.category, title);
        for (int column = 0; column < results.headings.size(); ++column)
            sheet.addText(row, column, results.headings[column], bold);
        ++row;
        for (const RaceResultsSheet::Row& line : section.rows) {
            for (int column = 0; column < line.cells.size(); ++column) {
                // A time wins over a number, and a number over text. 5,400,000 ms become 0.0625
                // days, shown as 1:30:00. Times with more than two fraction digits use the
                // two-digit style. `times` needs an entry for each cell, empty where there is no
                // time.
                if (const std::optional<RaceTime>& time = line.times[std::size_t(column)])
                    sheet.addNumber(row, column, time->milliseconds / millisecondsPerDay,
                                    times[std::clamp(time->fractionDigits, 0, 2)]);
                else if (const std::optional<double> number = numberIn(column, line.cells[column]))
                    sheet.addNumber(row, column, *number);
                else if (!line.cells[column].isEmpty())
                    sheet.addText(row, column, line.cells[column]);
            }
            ++row;
        }
        ++row;
    }
    return sheet;
}

} // namespace

std::optional<QString> WriteRaceResultsCsv(const QString& path, const RaceResultsSheet& sheet) {
    return SaveChosenFile(path, RaceResultsCsv(sheet), QStringLiteral("Die CSV-Datei"));
}

std::optional<QString> WriteRaceResultsXlsx(const QString& path, const RaceResultsSheet& sheet) {
    // The workbook is made in a folder of its own and then replaces the target whole.
    const QTemporaryDir folder;
    if (!folder.isValid())
        return QStringLiteral("Die Excel-Datei konnte nicht erzeugt werden: %1")
            .arg(folder.errorString());
    const QString made = folder.filePath(QStringLiteral("Ergebnisse.xlsx"));
    try {
        // Turns the writer's exception into a returned message, the way the other failures here
        // are reported.
        WriteXlsxFile(made, {sheetOf(sheet)});
    } catch (const EFileError& error) {
        return QStringLiteral("Die Excel-Datei konnte nicht erzeugt werden: %1")
            .arg(QString::fromLocal8Bit(error.what()));
    }
    // Declared after `folder`, so the file is closed before the temporary folder is removed on
    // return.
    QFile file(made);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Die Excel-Datei konnte nicht erzeugt werden: %1")
            .arg(file.errorString());
    return SaveChosenFile(path, file.readAll(), QStringLiteral("Die Excel-Datei"));
}

std::optional<QString> WriteRaceResultsPdf(const QString& path, const RaceResultsSheet& sheet) {
    return WriteDocumentPdf(path, RaceResultsDocument(sheet));
}
