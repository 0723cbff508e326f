#pragma once

#include "results/ResultsList.h"

#include <QByteArray>

// German: UTF-8 with a byte order mark, fields separated by semicolons and a decimal
// comma, as German spreadsheet programs read without asking. Plain: UTF-8, commas and a
// decimal point.
enum class CsvStyle { German, Plain };

// The results list as CSV after RFC 4180: one record per run after a heading record,
// CR LF line ends, a field in double quotes when it holds the separator, a quote or a
// line break, its quotes doubled. Beside the time as shown, "Zeit (s)" gives it in
// seconds as a number; the time behind the leader is given in seconds only
// ("Rückstand (s)"). A text that a spreadsheet would run as a formula (first
// character "=", "+", "-", "@", tab or CR) is written with an apostrophe in front.
QByteArray ResultsCsv(const ResultsTable& table, CsvStyle style);
