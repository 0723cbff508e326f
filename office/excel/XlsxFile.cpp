#include "office/excel/XlsxFile.h"

#include "office/excel/SpreadsheetSheet.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <memory>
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

} // namespace

namespace XlsxFile {

void write(const QString& path, const QString& sheetName, const SpreadsheetSheet& sheet) {
    // Rows go out in order and straight to disk: a long protocol never sits in the
    // writer's memory a second time.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray encodedPath = QFile::encodeName(path);
    std::unique_ptr<lxw_workbook, WorkbookDiscard> workbook(
        workbook_new_opt(encodedPath.constData(), &options));
    if (!workbook)
        throwWriteError(path, LXW_ERROR_MEMORY_MALLOC_FAILED);
    lxw_worksheet* worksheet =
        workbook_add_worksheet(workbook.get(), sheetName.toUtf8().constData());
    if (!worksheet)
        throwWriteError(path, LXW_ERROR_PARAMETER_VALIDATION);

    for (const auto& [column, width] : sheet.columnWidths()) {
        const auto index = static_cast<lxw_col_t>(column - 1);
        if (const lxw_error error = worksheet_set_column(worksheet, index, index, width, nullptr))
            throwWriteError(path, error);
    }
    for (const auto& [address, text] : sheet.cells()) {
        const auto row = static_cast<lxw_row_t>(address.first - 1);
        const auto column = static_cast<lxw_col_t>(address.second - 1);
        if (const lxw_error error =
                worksheet_write_string(worksheet, row, column, text.toUtf8().constData(), nullptr))
            throwWriteError(path, error);
    }
    if (const lxw_error error = workbook_close(workbook.release()))
        throwWriteError(path, error);
}

} // namespace XlsxFile
