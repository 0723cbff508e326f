#pragma once

#include "platform/ModuleInterface.h"
#include "race/import/SpreadsheetTable.h"

#include <QByteArray>

class ModuleLoader;

// The .xlsx reader (XlsxTable.h) as a module of its own: libzip, and with it the
// crypto library it is built with, are loaded when a workbook is first read, never at
// the program's start.
struct XlsxModule {
    KRONALT_MODULE_INTERFACE(XlsxModule, "kronalt-xlsx", "de.kronalt.XlsxReader/1");
    using Factory = void(const QByteArray* workbook, const SpreadsheetLimits* limits,
                         SpreadsheetReading* reading);

    // ReadXlsxTable from the module (loaded at the first call); a reading with the
    // reason when the module cannot be loaded.
    static SpreadsheetReading Read(ModuleLoader& modules, const QByteArray& workbook,
                                   const SpreadsheetLimits& limits);
};
