#pragma once

#include "race/output/RaceResultsSheet.h"
#include "race/ranking/RaceRanking.h"

#include <QByteArray>

// The race results as CSV after RFC 4180, as German spreadsheet programs read it without
// asking: UTF-8 with a byte order mark, semicolons, CR LF; the category in the first
// column of every record after a heading record. A text a spreadsheet would run as a
// formula gets an apostrophe in front.
QByteArray RaceResultsCsv(const RaceResultsSheet& sheet);

// The race results as JSON (UTF-8), for scripts and club web sites: the race, then per
// category its entries in the ranking's order, each with its rank (0 when not ranked),
// its standing ("ranked", "incomplete", "dnf", "dns", "dsq", "not_started"), each run's
// time or status, the total and the time behind ("+0,50") as the results show them; the
// runs ranked so far ("rankedRuns"), and the forerunners apart (standing "forerunner").
QByteArray RaceResultsJson(const RaceRanking& ranking);
