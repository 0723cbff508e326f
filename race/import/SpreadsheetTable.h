#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The cells of a sheet as texts, each row with the number a spreadsheet program shows
// for it (from 1). Rows without any text are left out.
struct SpreadsheetTable {
    struct Row {
        int number = 0;
        QStringList cells;
    };
    std::vector<Row> rows;
};

// What an untrusted file may make the reader hold. A file beyond them is refused whole,
// never read in part.
struct SpreadsheetLimits {
    qint64 fileBytes = 20 * 1024 * 1024;
    // The uncompressed size of one part of a workbook (sheet, shared strings): a small
    // archive may unpack to gigabytes.
    qint64 partBytes = 64 * 1024 * 1024;
    int rows = 20'000;
    int columns = 64; // cells further right are not read
};

// The outcome of reading a file: a table, or why there is none (in German).
struct SpreadsheetReading {
    SpreadsheetTable table;
    QString error;
};
