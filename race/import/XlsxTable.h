#pragma once

#include "race/import/SpreadsheetTable.h"

#include <QByteArray>

// The first sheet of an .xlsx workbook held in memory: shared strings, inline strings,
// numbers (whole numbers without a decimal point), the cached results of formulas.
// Every part is unpacked to memory only and never beyond limits.partBytes, whatever the
// archive claims; the names inside the archive never reach the file system.
SpreadsheetReading ReadXlsxTable(const QByteArray& workbook, const SpreadsheetLimits& limits);
