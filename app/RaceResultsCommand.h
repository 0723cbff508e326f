#pragma once

#include <QByteArray>
#include <QString>

// What `kronalt --results RACEFILE [--format csv|json]` prints and how it ends.
struct ResultsOutcome {
    int exitCode = 0;
    QByteArray out; // the results
    QString err;    // why there are none, in German
};

// The race's results as the results window ranks them, from the race file alone (its
// start list, statuses and timing record): as CSV or as JSON. Ends with 1 for a file
// that is no race file and for an unknown format.
ResultsOutcome PrintRaceResults(const QString& raceFile, const QString& format);
