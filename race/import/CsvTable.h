#pragma once

#include "race/import/SpreadsheetTable.h"

#include <QByteArray>
#include <QChar>
#include <QString>

// Text as spreadsheet programs save it: with a byte order mark (UTF-8 or UTF-16), plain
// UTF-8 when the bytes are valid UTF-8, else Windows-1252, the code page of German
// spreadsheets saved "as CSV".
QString DecodeSpreadsheetText(const QByteArray& bytes);

// Which of semicolon, tab and comma separates the fields: the one found most often in the
// first record outside quotes; a semicolon on a tie (German programs write it, and names
// may hold commas).
QChar DetectCsvSeparator(const QString& text);

// Records after RFC 4180: fields in double quotes may hold separators, doubled quotes and
// line breaks; CR LF, LF or CR end a record. A record's number counts records, as the
// spreadsheet numbers its rows, not lines of text. More rows than the limit: an error.
SpreadsheetReading ReadCsvTable(const QString& text, QChar separator,
                                const SpreadsheetLimits& limits);
