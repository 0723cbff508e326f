#pragma once

#include "race/RaceTypes.h"
#include "race/import/SpreadsheetTable.h"
#include "race/import/StartListColumns.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// A row of the file that cannot become a line of the start list, and why (in German).
struct FailedRow {
    int row = 0; // as the spreadsheet numbers it
    QString reason;

    friend bool operator==(const FailedRow&, const FailedRow&) = default;
};

// A start list read from a file: every row that can be taken, and every row that cannot.
// The caller takes all of the participants or none of them.
struct StartListImport {
    QString error; // set when the file as a whole cannot be read; then nothing else is
    std::vector<Participant> participants;
    std::vector<FailedRow> failedRows;
};

// A file's sheet as a start list still to be mapped: its headings and its rows below them.
struct StartListSheet {
    QString error;
    QStringList headings;
    int headingRow = 0;
    SpreadsheetTable rows; // below the headings
};

// How an .xlsx workbook held in memory is read (ReadXlsxTable of XlsxTable.h). The
// reader and its zip library are not part of this library: whoever links them, or the
// module that holds them, hands the reader over here once, before the first import.
// Until then a workbook is refused with a message.
using XlsxReader =
    std::function<SpreadsheetReading(const QByteArray& workbook, const SpreadsheetLimits& limits)>;
void SetXlsxReader(XlsxReader reader);

// Reads a CSV file or an .xlsx workbook (told apart by the content, not the name) and
// finds its heading row: the first of the top rows with a start number heading, else the
// first row.
StartListSheet ReadStartListSheet(const QString& path, const SpreadsheetLimits& limits = {});

// Rows become participants by the mapping. A row fails when its start number is missing
// or no whole number from 1 to 999999, when its year of birth is given but no year, or
// when its start number is in another row too (every such row fails: which one is meant
// is for the organiser to say).
StartListImport TakeStartList(const StartListSheet& sheet, const ColumnMapping& mapping);

// The whole import for a file whose headings name at least the start number.
StartListImport ReadStartListFile(const QString& path);
