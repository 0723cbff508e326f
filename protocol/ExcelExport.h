#pragma once

#include <QString>
#include <QStringList>

class Automation;
class QObject;

// The cells of one protocol line: its words, split at blanks and tabs (runs of them
// and those at either end give no empty word), each with its first comma turned into
// a point so that a time such as 1.05,43 reads as a decimal number. Everything else,
// quotes included, stays as typed.
QStringList ExcelCellTexts(const QString& line);

// Turns the protocol into a new spreadsheet workbook, line n into row n and each word
// into a cell of its own, and leaves the spreadsheet program open with it. Nothing is
// contacted for an empty protocol, and nothing is said when no spreadsheet program can
// be reached. A failure once connected is thrown as EAutomationError and ends the
// export; the cells written so far stay. `owner` owns the component for the export.
void ExportProtocolToExcel(const QStringList& lines, Automation& automation, QObject* owner);
