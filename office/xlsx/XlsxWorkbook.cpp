/*
 * Collects a sheet's styles, column widths and cells in memory for a writer to read later. A style
 * other than the plain one has to be registered with style() before a cell can name it, because
 * add() checks the id as well as the order.
 */
#include "office/xlsx/XlsxWorkbook.h"

#include <algorithm>
#include <stdexcept>

XlsxSheet::StyleId XlsxSheet::style(const XlsxStyle& look) {
    // Ids are positions in styles_, which only grows, so an id once given stays valid; a default
    // XlsxStyle finds the plain one at 0.
    const auto found = std::find(styles_.cbegin(), styles_.cend(), look);
    if (found != styles_.cend())
        return StyleId(found - styles_.cbegin());
    styles_.push_back(look);
    return StyleId(styles_.size() - 1);
}

void XlsxSheet::setColumnWidth(int firstColumn, int lastColumn, double width) {
    for (int column = firstColumn; column <= lastColumn; ++column)
        columnWidths_.insert_or_assign(column, width);
}

void XlsxSheet::addText(int row, int column, const QString& text, StyleId style) {
    add({row, column, text, style});
}

void XlsxSheet::addNumber(int row, int column, double number, StyleId style) {
    add({row, column, number, style});
}

// Pairs compare the row first: after (2, 5), the cell (3, 0) is accepted, while (2, 4) or a second
// (2, 5) throws.
void XlsxSheet::add(Cell cell) {
    // A cell behind the last one would be lost by the streaming writer.
    if (!cells_.empty() &&
        std::pair(cell.row, cell.column) <= std::pair(cells_.back().row, cells_.back().column))
        throw std::logic_error("XlsxSheet: cells must be added row by row, left to right");
    if (cell.style < 0 || std::size_t(cell.style) >= styles_.size())
        throw std::logic_error("XlsxSheet: no such style");
    cells_.push_back(std::move(cell));
}
