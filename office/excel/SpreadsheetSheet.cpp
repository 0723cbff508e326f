#include "office/excel/SpreadsheetSheet.h"

#include "platform/Automation.h"

#include <QRegularExpression>
#include <algorithm>
#include <string>

namespace {

// The most digits a number cell holds exactly.
constexpr qsizetype maxExactDigits = 15;

// The width a text needs, in character widths: one per character as the reader sees
// it (a surrogate pair is one), with a little room on each side.
double textWidth(const QString& text) {
    constexpr double padding = 1.0;
    const auto pairs =
        std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLowSurrogate(); });
    const auto characters = static_cast<double>(text.size() - pairs);
    return characters + padding;
}

} // namespace

void SpreadsheetSheet::setCell(int row, int column, const QString& text) {
    if (row < 1 || row > maxRow || column < 1 || column > maxColumn)
        throw EAutomationError("Cells(" + std::to_string(row) + ", " + std::to_string(column) +
                               "): no such cell");
    if (text.size() > maxTextLength)
        throw EAutomationError("Cells(" + std::to_string(row) + ", " + std::to_string(column) +
                               "): text longer than " + std::to_string(maxTextLength) +
                               " characters");
    if (text.isEmpty())
        cells_.erase({row, column});
    else
        cells_.insert_or_assign({row, column}, text);
}

QString SpreadsheetSheet::cell(int row, int column) const {
    const auto found = cells_.find({row, column});
    return found == cells_.end() ? QString() : found->second;
}

void SpreadsheetSheet::autofitColumns(int firstColumn, int lastColumn) {
    std::map<int, double> widths;
    for (const auto& [address, text] : cells_) {
        const int column = address.second;
        if (column < firstColumn || column > lastColumn)
            continue;
        double& width = widths[column];
        width = std::max(width, std::min(textWidth(text), maxColumnWidth));
    }
    for (const auto& [column, width] : widths)
        columnWidths_.insert_or_assign(column, width);
}

std::optional<SpreadsheetSheet::PlainNumber> SpreadsheetSheet::plainNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^(0|[1-9][0-9]*)(?:\\.([0-9]+))?$"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch() || match.capturedLength(1) + match.capturedLength(2) > maxExactDigits)
        return std::nullopt;
    return PlainNumber{.value = text.toDouble(), .decimals = match.capturedLength(2)};
}

XlsxSheet SpreadsheetSheet::toXlsx(const QString& name) const {
    XlsxSheet sheet(name);
    for (const auto& [column, width] : columnWidths_)
        sheet.setColumnWidth(column - 1, column - 1, width);
    for (const auto& [address, text] : cells_) {
        const int row = address.first - 1;
        const int column = address.second - 1;
        if (const std::optional<PlainNumber> number = plainNumber(text)) {
            // "12.50" stays 12.50: the format shows the decimals it was written with.
            const QByteArray decimals =
                number->decimals == 0 ? QByteArray("0") : "0." + QByteArray(number->decimals, '0');
            sheet.addNumber(row, column, number->value, sheet.style({.numberFormat = decimals}));
        } else {
            sheet.addText(row, column, text);
        }
    }
    return sheet;
}
