#pragma once

#include <QString>
#include <map>
#include <utility>

// The cells of one worksheet as a spreadsheet server holds them in memory until the
// workbook is saved. Rows and columns count from 1, as automation addresses them.
class SpreadsheetSheet {
public:
    static constexpr int maxRow = 1048576;
    static constexpr int maxColumn = 16384;
    // The widest column a spreadsheet allows, in character widths.
    static constexpr double maxColumnWidth = 255;
    static constexpr int maxTextLength = 32767;

    using CellAddress = std::pair<int, int>; // row, column
    using Cells = std::map<CellAddress, QString>;

    // Throws EAutomationError for an address outside the sheet or a text longer than a
    // cell holds. An empty text clears the cell.
    void setCell(int row, int column, const QString& text);
    QString cell(int row, int column) const;
    // Row by row, each row from left to right.
    const Cells& cells() const { return cells_; }

    // Sizes the columns first..last that hold text to their longest text; empty ones
    // keep their width.
    void autofitColumns(int firstColumn, int lastColumn);
    // The widths set by autofitColumns, in character widths; a column not listed has
    // the default width.
    const std::map<int, double>& columnWidths() const { return columnWidths_; }

private:
    Cells cells_;
    std::map<int, double> columnWidths_;
};
