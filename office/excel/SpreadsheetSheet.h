#pragma once

#include "office/xlsx/XlsxWorkbook.h"

#include <QString>
#include <map>
#include <optional>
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

    // A cell text that is a plain number, and the decimals it was written with.
    struct PlainNumber {
        double value;
        qsizetype decimals;
    };
    // The number a cell's whole text stands for when it is a plain number: ASCII digits
    // without a leading zero (but for "0" itself), perhaps a point and more digits, at
    // most 15 digits in all ("12", "2.44", "0.94"). Anything else is no number: a sign
    // ("-3", "+49"), "=", "@", a start number "007" whose zeros count, "1.05.43", "1e5".
    static std::optional<PlainNumber> plainNumber(const QString& text);

    // The sheet as it goes to the file, under `name`. A cell that is a plain number is a
    // number cell, shown with the decimals it was written with, so that times and start
    // numbers can be sorted and summed; every other cell is a text cell, whatever it
    // looks like, so "=1+2" stays the text it was and is never run as a formula.
    XlsxSheet toXlsx(const QString& name) const;

private:
    Cells cells_;
    std::map<int, double> columnWidths_;
};
