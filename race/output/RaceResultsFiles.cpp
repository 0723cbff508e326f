#include "race/output/RaceResultsFiles.h"

#include "platform/AtomicFile.h"
#include "platform/Errors.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <memory>
#include <xlsxwriter.h>

namespace {

QString csvField(const QString& text) {
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    QString value = text;
    if (!value.isEmpty() && formulaStarts.contains(value.front()))
        value.prepend(u'\'');
    if (!value.contains(u';') && !value.contains(u'"') && !value.contains(u'\n') &&
        !value.contains(u'\r'))
        return value;
    value.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + value + u'"';
}

QString csvRecord(const QStringList& fields) {
    QStringList escaped;
    for (const QString& field : fields)
        escaped.append(csvField(field));
    return escaped.join(u';') + QStringLiteral("\r\n");
}

std::optional<QString> writeWhole(const QString& path, const QByteArray& bytes,
                                  const QString& what) {
    try {
        // The user chose the file: a link there is followed, as any editor does.
        AtomicFile::replace(path, bytes, AtomicFile::Links::ReplaceTarget);
    } catch (const EFileError& error) {
        return QStringLiteral("%1 konnte nicht gespeichert werden:\n%2")
            .arg(what, QString::fromLocal8Bit(error.what()));
    }
    return std::nullopt;
}

struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

// Excel counts time in days.
constexpr double millisecondsPerDay = 86'400'000.0;

QByteArray timeFormat(int fractionDigits) {
    QByteArray format = "[h]:mm:ss";
    if (fractionDigits > 0)
        format += '.' + QByteArray(fractionDigits, '0');
    return format;
}

QString workbookError(lxw_error error) {
    return QStringLiteral("Die Excel-Datei konnte nicht erzeugt werden (%1).")
        .arg(QString::fromUtf8(lxw_strerror(error)));
}

// Rank ("3."), start number and year of birth as numbers, so that the sheet sorts them.
std::optional<double> numberIn(int column, const QString& text) {
    if (column != RaceResultsSheet::rankColumn && column != RaceResultsSheet::numberColumn &&
        column != RaceResultsSheet::yearColumn)
        return std::nullopt;
    bool ok = false;
    const double number = QString(text).remove(u'.').toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

std::optional<QString> fillWorkbook(lxw_workbook* workbook, const RaceResultsSheet& sheet) {
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, "Ergebnisse");
    if (!worksheet)
        return workbookError(LXW_ERROR_MEMORY_MALLOC_FAILED);
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format* title = workbook_add_format(workbook);
    format_set_bold(title);
    format_set_font_size(title, 14);
    lxw_format* timeFormats[3];
    for (int digits = 0; digits < 3; ++digits) {
        timeFormats[digits] = workbook_add_format(workbook);
        format_set_num_format(timeFormats[digits], timeFormat(digits).constData());
        format_set_align(timeFormats[digits], LXW_ALIGN_RIGHT);
    }
    worksheet_set_column(worksheet, 2, 3, 24, nullptr);
    worksheet_set_column(worksheet, 5, lxw_col_t(sheet.headings.size() - 1), 13, nullptr);

    lxw_row_t row = 0;
    const auto text = [worksheet](lxw_row_t at, int column, const QString& value,
                                  lxw_format* format) {
        return worksheet_write_string(worksheet, at, lxw_col_t(column), value.toUtf8().constData(),
                                      format);
    };
    if (const lxw_error error = text(row, 0, sheet.heading, title))
        return workbookError(error);
    row += 2;
    for (const RaceResultsSheet::Section& section : sheet.sections) {
        text(row++, 0, section.category, title);
        for (int column = 0; column < sheet.headings.size(); ++column)
            text(row, column, sheet.headings[column], bold);
        ++row;
        for (const RaceResultsSheet::Row& line : section.rows) {
            for (int column = 0; column < line.cells.size(); ++column) {
                const std::optional<RaceTime>& time = line.times[std::size_t(column)];
                lxw_error error = LXW_NO_ERROR;
                if (time)
                    error = worksheet_write_number(
                        worksheet, row, lxw_col_t(column), time->milliseconds / millisecondsPerDay,
                        timeFormats[std::clamp(time->fractionDigits, 0, 2)]);
                else if (const std::optional<double> number = numberIn(column, line.cells[column]))
                    error =
                        worksheet_write_number(worksheet, row, lxw_col_t(column), *number, nullptr);
                else if (!line.cells[column].isEmpty())
                    error = text(row, column, line.cells[column], nullptr);
                if (error)
                    return workbookError(error);
            }
            ++row;
        }
        ++row;
    }
    return std::nullopt;
}

} // namespace

QByteArray RaceResultsCsv(const RaceResultsSheet& sheet) {
    QString text = csvRecord(QStringList{QStringLiteral("Klasse")} + sheet.headings);
    for (const RaceResultsSheet::Section& section : sheet.sections)
        for (const RaceResultsSheet::Row& row : section.rows)
            text += csvRecord(QStringList{section.category} + row.cells);
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

std::optional<QString> WriteRaceResultsCsv(const QString& path, const RaceResultsSheet& sheet) {
    return writeWhole(path, RaceResultsCsv(sheet), QStringLiteral("Die CSV-Datei"));
}

std::optional<QString> WriteRaceResultsXlsx(const QString& path, const RaceResultsSheet& sheet) {
    // The workbook is made in a folder of its own and then replaces the target whole.
    const QTemporaryDir folder;
    if (!folder.isValid())
        return QStringLiteral("Die Excel-Datei konnte nicht erzeugt werden: %1")
            .arg(folder.errorString());
    const QString made = folder.filePath(QStringLiteral("Ergebnisse.xlsx"));
    {
        std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(
            workbook_new(QFile::encodeName(made).constData()));
        if (!workbook)
            return workbookError(LXW_ERROR_MEMORY_MALLOC_FAILED);
        if (std::optional<QString> error = fillWorkbook(workbook.get(), sheet))
            return error;
        if (const lxw_error error = workbook_close(workbook.release()))
            return workbookError(error);
    }
    QFile file(made);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Die Excel-Datei konnte nicht erzeugt werden: %1")
            .arg(file.errorString());
    return writeWhole(path, file.readAll(), QStringLiteral("Die Excel-Datei"));
}

std::optional<QString> WriteRaceResultsPdf(const QString& path, const RaceResultsSheet& sheet) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setTitle(sheet.heading);
        writer.setCreator(QStringLiteral("Kronalt"));
        PaintRaceResults(writer, sheet);
    }
    if (bytes.isEmpty())
        return QStringLiteral("Die PDF-Datei konnte nicht erzeugt werden.");
    return writeWhole(path, bytes, QStringLiteral("Die PDF-Datei"));
}
