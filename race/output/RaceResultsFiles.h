#pragma once

#include "race/output/RaceResultsSheet.h"
#include "race/output/RaceResultsText.h"

#include <QByteArray>
#include <QString>
#include <optional>

struct PrintedDocument;

// Each file is made whole first and then replaces its target at once, so that a failed
// write leaves no half file. Nothing on success, else why not, in German.
std::optional<QString> WriteRaceResultsCsv(const QString& path, const RaceResultsSheet& sheet);
// One sheet: the heading, then per category its name, the column headings and the rows;
// times are numbers (fractions of a day) in a time format with the digits they were
// timed with, so that they can be summed and sorted.
std::optional<QString> WriteRaceResultsXlsx(const QString& path, const RaceResultsSheet& sheet);
// A4 at 300 dpi, the heading as the document's title.
std::optional<QString> WriteRaceResultsPdf(const QString& path, const RaceResultsSheet& sheet);

// The printout (PaintDocument): the heading (race, place, date) and "Seite n von m" on
// every page, a section per category with its column headings, repeated on the next
// page when a category goes on there. A category's title never stands alone at a
// page's foot. The document refers to `sheet`, which must outlive it.
PrintedDocument RaceResultsDocument(const RaceResultsSheet& sheet);
