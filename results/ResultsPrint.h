#pragma once

#include "results/ResultsCsv.h"
#include "results/ResultsList.h"

#include <QString>
#include <optional>

class QPagedPaintDevice;

// Lays the results list out on the pages of `device` (a printer or a PDF writer), A4
// portrait: the heading the user typed (race name, date) on every page, the table with
// its column headings repeated on every page, "Seite n von m" at the foot. Sets the
// device's page layout (A4 portrait, margins of about 15 mm) before it paints.
void PaintResults(QPagedPaintDevice& device, const ResultsTable& table, const QString& heading);

// The list as a PDF file, A4 at 300 dpi with the heading as the document's title; made
// in memory and written whole, so that a failed write leaves no half document. Nothing
// on success, else why not, in German.
std::optional<QString> WriteResultsPdf(const QString& path, const ResultsTable& table,
                                       const QString& heading);

// The list as a CSV file, written whole or not at all. Nothing on success, else why
// not, in German.
std::optional<QString> WriteResultsCsvFile(const QString& path, const ResultsTable& table,
                                           CsvStyle style);
