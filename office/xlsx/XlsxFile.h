#pragma once

#include "office/xlsx/XlsxWorkbook.h"

#include <QString>

// Writes the workbook as an .xlsx file at `path`, its sheets in order. Throws
// EFileError naming the file, with the writer's reason.
void WriteXlsxFile(const QString& path, const XlsxWorkbook& workbook);
