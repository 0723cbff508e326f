#include "office/excel/XlsxFile.h"

#include "office/excel/SpreadsheetSheet.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <map>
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

// The most digits a number cell holds exactly.
constexpr qsizetype maxExactDigits = 15;

// The number formats that show a number with as many decimals as it was written with
// ("12.50" stays 12.50), one per count of decimals, owned by the workbook.
class DecimalFormats {
public:
    explicit DecimalFormats(lxw_workbook* workbook) : workbook_(workbook) {}

    lxw_format* withDecimals(qsizetype decimals) {
        lxw_format*& format = formats_[decimals];
        if (format == nullptr) {
            format = workbook_add_format(workbook_);
            const QByteArray pattern =
                decimals == 0 ? QByteArray("0") : "0." + QByteArray(decimals, '0');
            format_set_num_format(format, pattern.constData());
        }
        return format;
    }

private:
    lxw_workbook* workbook_;
    std::map<qsizetype, lxw_format*> formats_;
};

void writeCell(lxw_worksheet* worksheet, DecimalFormats& formats, lxw_row_t row, lxw_col_t column,
               const QString& text, const QString& path) {
    const std::optional<XlsxFile::PlainNumber> number = XlsxFile::plainNumber(text);
    const lxw_error error =
        number ? worksheet_write_number(worksheet, row, column, number->value,
                                        formats.withDecimals(number->decimals))
               : worksheet_write_string(worksheet, row, column, text.toUtf8().constData(), nullptr);
    if (error)
        throwWriteError(path, error);
}

} // namespace

namespace XlsxFile {

std::optional<PlainNumber> plainNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^(0|[1-9][0-9]*)(?:\\.([0-9]+))?$"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch() || match.capturedLength(1) + match.capturedLength(2) > maxExactDigits)
        return std::nullopt;
    return PlainNumber{.value = text.toDouble(), .decimals = match.capturedLength(2)};
}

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
    DecimalFormats formats(workbook.get());
    for (const auto& [address, text] : sheet.cells())
        writeCell(worksheet, formats, static_cast<lxw_row_t>(address.first - 1),
                  static_cast<lxw_col_t>(address.second - 1), text, path);
    if (const lxw_error error = workbook_close(workbook.release()))
        throwWriteError(path, error);
}

} // namespace XlsxFile
