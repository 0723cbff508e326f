// The .xlsx reader as a module of its own (see XlsxModule.h).
#include "race/import/XlsxModule.h"
#include "race/import/XlsxTable.h"

namespace {

void ReadWorkbook(const QByteArray* workbook, const SpreadsheetLimits* limits,
                  SpreadsheetReading* reading) {
    *reading = ReadXlsxTable(*workbook, *limits);
}

} // namespace

KRONALT_MODULE_FACTORY(XlsxModule, ReadWorkbook)
