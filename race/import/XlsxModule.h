#pragma once

#include "race/import/SpreadsheetTable.h"

#include <QByteArray>

// The .xlsx reader (XlsxTable.h) as a module of its own: libzip, and with it the
// crypto library it is built with, are loaded when a workbook is first read, never at
// the program's start.
namespace XlsxModule {
inline constexpr auto name = "kronalt-xlsx";
inline constexpr auto factory = "KronaltReadXlsxTable";
using Factory = void (*)(const QByteArray*, const SpreadsheetLimits*, SpreadsheetReading*);

// ReadXlsxTable from the module beside the running program (loaded at the first call);
// a reading with the reason when the module cannot be loaded.
SpreadsheetReading Read(const QByteArray& workbook, const SpreadsheetLimits& limits);
} // namespace XlsxModule
