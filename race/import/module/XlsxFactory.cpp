// The .xlsx reader as a module of its own (see XlsxModule.h).
#include "platform/FeatureModule.h"
#include "race/import/XlsxModule.h"
#include "race/import/XlsxTable.h"

KRONALT_FEATURE_FACTORY void KronaltReadXlsxTable(const QByteArray* workbook,
                                                  const SpreadsheetLimits* limits,
                                                  SpreadsheetReading* reading) {
    *reading = ReadXlsxTable(*workbook, *limits);
}
