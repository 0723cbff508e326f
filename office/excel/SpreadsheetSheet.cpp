#include "office/excel/SpreadsheetSheet.h"

#include "platform/Automation.h"

#include <algorithm>
#include <string>

namespace {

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
