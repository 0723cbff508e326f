// The one place that includes libxlsxwriter.
#include "office/xlsx/XlsxFile.h"

#include "platform/CNumericLocale.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <memory>
#include <vector>
#include <xlsxwriter.h>

namespace {

[[noreturn]] void throwWriteError(const QString& path, lxw_error error) {
    const QString message = QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                            QString::fromUtf8(lxw_strerror(error));
    throw EFileError(message.toLocal8Bit().toStdString());
}

// Discards a workbook that failed before it was closed; closing writes it.
struct WorkbookDiscard {
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};

// The formats of one sheet's styles, owned by the workbook; nothing for the plain cell.
std::vector<lxw_format*> formatsOf(lxw_workbook* workbook, const XlsxSheet& sheet) {
    // A format's index equals its StyleId: the null entry stands for style 0, so the loop starts
    // at 1 and creates one format for each further style.
    std::vector<lxw_format*> formats{nullptr};
    for (std::size_t style = 1; style < sheet.styles().size(); ++style) {
        const XlsxStyle& look = sheet.styles()[style];
        lxw_format* format = workbook_add_format(workbook);
        if (look.bold)
            format_set_bold(format);
        // Size 0 and an empty number format mean the default, so their setters are not called.
        if (look.fontSize > 0)
            format_set_font_size(format, look.fontSize);
        if (!look.numberFormat.isEmpty())
            format_set_num_format(format, look.numberFormat.constData());
        if (look.alignRight)
            format_set_align(format, LXW_ALIGN_RIGHT);
        formats.push_back(format);
    }
    return formats;
}

void writeSheet(lxw_workbook* workbook, const XlsxSheet& sheet, const QString& path) {
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.name().toUtf8().constData());
    // Null comes back for a name Excel does not allow, such as one over 31 characters or one
    // already used in the workbook, and carries no error code; hence the fixed one.
    if (!worksheet)
        throwWriteError(path, LXW_ERROR_PARAMETER_VALIDATION);
    const std::vector<lxw_format*> formats = formatsOf(workbook, sheet);
    for (const auto& [column, width] : sheet.columnWidths()) {
        const auto index = static_cast<lxw_col_t>(column);
        if (const lxw_error error = worksheet_set_column(worksheet, index, index, width, nullptr))
            throwWriteError(path, error);
    }
    for (const XlsxSheet::Cell& cell : sheet.cells()) {
        const auto row = static_cast<lxw_row_t>(cell.row);
        const auto column = static_cast<lxw_col_t>(cell.column);
        // Within range, since XlsxSheet::add refuses a style id that styles() does not have.
        lxw_format* const format = formats[std::size_t(cell.style)];
        // The UTF-8 copy of the text is a temporary that lives until the end of this whole
        // expression, past the library call.
        const lxw_error error =
            std::holds_alternative<double>(cell.value)
                ? worksheet_write_number(worksheet, row, column, std::get<double>(cell.value),
                                         format)
                : worksheet_write_string(worksheet, row, column,
                                         std::get<QString>(cell.value).toUtf8().constData(),
                                         format);
        if (error)
            throwWriteError(path, error);
    }
}

} // namespace

void WriteXlsxFile(const QString& path, const XlsxWorkbook& workbook) {
    // libxlsxwriter prints numbers with the C library: under a German locale "12,5",
    // which no reader takes for a number.
    const CNumericLocale numbers;
    // Rows go out in order and straight to disk.
    lxw_workbook_options options{};
    // In this mode a row is flushed when a later one begins and can then take no more cells; the
    // order that XlsxSheet::add enforces keeps that from happening.
    options.constant_memory = LXW_TRUE;
    const QByteArray encodedPath = QFile::encodeName(path);
    std::unique_ptr<lxw_workbook, WorkbookDiscard> file(
        workbook_new_opt(encodedPath.constData(), &options));
    if (!file)
        throwWriteError(path, LXW_ERROR_MEMORY_MALLOC_FAILED);
    for (const XlsxSheet& sheet : workbook)
        writeSheet(file.get(), sheet, path);
    // workbook_close assembles the file and frees the workbook even when it fails, so release()
    // gives up ownership first; otherwise the deleter would free it again. `numbers` must still be
    // alive here, as this step prints numbers too, such as the column widths.
    if (const lxw_error error = workbook_close(file.release()))
        throwWriteError(path, error);
}
