#pragma once

#include "protocol/format/ProtocolRuns.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

enum class ResultsOrder { ByTime, ByNumber };

// A run's place in the results list.
struct RankedRun {
    std::size_t run = 0; // index into the runs
    // 0 for a run without a stop line: it has no time to rank by.
    int rank = 0;
    // The run time as the protocol holds it, with the digits the run was timed with.
    std::optional<ProtocolTime> time;
};

// Ranks the finished runs by their time as timed: equal times share a rank, and the runs
// after them skip as many places ("1, 2, 2, 4"). A resolution chosen later changes no
// run timed before it, so runs timed in hundredths never become ties in tenths.
// Runs without a stop follow, unranked.
// ByTime lists the runs in that order (equal times by number); ByNumber by start number,
// runs without a number last, each group in protocol order.
std::vector<RankedRun> RankRuns(const std::vector<ProtocolRun>& runs, ResultsOrder order);

// Writes a time as text, with the digits it was timed with.
using TimeFormatter = std::function<QString(const ProtocolTime& time)>;

// The results list as texts, the same for the window, the printout and the CSV file.
struct ResultsTable {
    struct Row {
        QStringList cells;
        std::optional<ProtocolTime> time;
        bool finished = true;
    };

    QStringList headings;
    std::vector<Row> rows;

    static constexpr int rankColumn = 0;
    static constexpr int numberColumn = 1;
    static constexpr int nameColumn = 2;
    static constexpr int timeColumn = 3;
    static constexpr int firstSplitColumn = 4;
};

// Rank, number, name, time, the run times at the splits (as many columns as the run with
// the most splits needs) and a note: without stop, resumed, split limit reached, lines
// that could not be read.
ResultsTable BuildResultsTable(const std::vector<ProtocolRun>& runs,
                               const std::vector<RankedRun>& ranking, int splitLimit,
                               const TimeFormatter& format);
