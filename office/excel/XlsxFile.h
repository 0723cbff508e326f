#pragma once

#include <QString>

class SpreadsheetSheet;

namespace XlsxFile {

// Writes the sheet as an .xlsx workbook with one worksheet of that name. Every cell
// is a text cell, whatever it looks like, so "=1+2" stays the text it was and is never
// run as a formula. Throws EFileError naming the file.
void write(const QString& path, const QString& sheetName, const SpreadsheetSheet& sheet);

} // namespace XlsxFile
