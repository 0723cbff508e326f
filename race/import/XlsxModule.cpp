/*
 * Fetches the workbook reader through the module loader and calls it with pointers, the result
 * coming back in `reading`; a failed load becomes an error text.
 */
#include "race/import/XlsxModule.h"

#include "platform/ModuleLoader.h"

SpreadsheetReading XlsxModule::Read(ModuleLoader& modules, const QByteArray& workbook,
                                    const SpreadsheetLimits& limits) {
    const auto read = modules.factory<XlsxModule>();
    if (!read)
        return {{},
                QStringLiteral("Arbeitsmappen (.xlsx) können nicht gelesen werden: %1")
                    .arg(read.why())};
    SpreadsheetReading reading;
    (*read)(&workbook, &limits, &reading);
    return reading;
}
