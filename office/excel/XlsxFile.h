#pragma once

#include <QString>
#include <optional>

class SpreadsheetSheet;

namespace XlsxFile {

// A cell text that is a plain number, and the decimals it was written with.
struct PlainNumber {
    double value;
    qsizetype decimals;
};

// The number a cell's whole text stands for when it is a plain number: ASCII digits
// without a leading zero (but for "0" itself), perhaps a point and more digits, at
// most 15 digits in all ("12", "2.44", "0.94"). Anything else is no number: a sign
// ("-3", "+49"), "=", "@", a start number "007" whose zeros count, "1.05.43", "1e5".
std::optional<PlainNumber> plainNumber(const QString& text);

// Writes the sheet as an .xlsx workbook with one worksheet of that name. A cell that
// is a plain number is a number cell, shown with the decimals it was written with, so
// that times and start numbers can be sorted and summed; every other cell is a text
// cell, whatever it looks like, so "=1+2" stays the text it was and is never run as a
// formula. Throws EFileError naming the file.
void write(const QString& path, const QString& sheetName, const SpreadsheetSheet& sheet);

} // namespace XlsxFile
