#pragma once

#include <QString>

// What `kronalt --import STARTLIST RACEFILE` prints and how it ends.
struct ImportOutcome {
    int exitCode = 0;
    QString out; // what was taken
    QString err; // every row that was not, with its row number, or why nothing was
};

// Reads a start list (CSV or .xlsx) into a race file, which is made when there is none
// (named after the file, dated today, one run). The rows that can be taken replace the
// start list at once, in one transaction; the ones that cannot are named. Ends with 1
// when nothing was taken.
ImportOutcome ImportStartListIntoRaceFile(const QString& startList, const QString& raceFile);
