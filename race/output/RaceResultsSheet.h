#pragma once

#include "race/ranking/RaceRanking.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The race results as texts, the same for the window, the printout and the files: a
// section per category, each row with its cells and, for the columns that hold times,
// the time as timed (for the workbook's numbers).
struct RaceResultsSheet {
    struct Row {
        QStringList cells;
        std::vector<std::optional<RaceTime>> times; // one per column, for time columns
    };
    struct Section {
        QString category; // as shown: "Ohne Klasse" for an empty one
        std::vector<Row> rows;
    };

    QString heading; // the race, its place and date
    QStringList headings;
    std::vector<int> timeColumns;
    std::vector<Section> sections;

    static constexpr int rankColumn = 0;
    static constexpr int numberColumn = 1;
    static constexpr int nameColumn = 2;
    static constexpr int yearColumn = 4;
};

// Rang, Nr., Name ("Surname, First name"), Verein, Jg., then for two runs each run's
// time and the sum ("Gesamt"), for one run "Zeit"; "Rückstand" and "Status" (DNF, DNS,
// DSQ with its reason, or that a run is still to come).
RaceResultsSheet BuildRaceResultsSheet(const RaceRanking& ranking);

// "Vereinsmeisterschaft – Oberwald, 17.12.2026": what every page and file names.
QString RaceHeading(const Race& race);
