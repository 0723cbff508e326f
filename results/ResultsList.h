#pragma once

#include "protocol/format/ProtocolRuns.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The columns of the results list, whatever their place in the table.
enum class ResultsColumn { Rank, Number, Name, Time, Behind, Split, Note };

// What the list is ordered by: a column and a direction. Rank, time and the time behind
// the leader all order by time. Runs without a value in the column (no stop, no number,
// no such split) come last in either direction.
struct ResultsOrder {
    ResultsColumn column = ResultsColumn::Rank;
    int split = 0; // which split, counted from 0, when the column is a split's
    bool descending = false;

    // The two orders the window offers as buttons.
    static const ResultsOrder ByTime;
    static const ResultsOrder ByNumber;

    friend bool operator==(const ResultsOrder&, const ResultsOrder&) = default;
};
inline constexpr ResultsOrder ResultsOrder::ByTime{ResultsColumn::Rank};
inline constexpr ResultsOrder ResultsOrder::ByNumber{ResultsColumn::Number};

// A run's place in the results list.
struct RankedRun {
    std::size_t run = 0; // index into the runs
    // 0 for a run without a stop line: it has no time to rank by.
    int rank = 0;
    // The run time as the protocol holds it, with the digits the run was timed with.
    std::optional<ProtocolTime> time;
};

// Why a run stands apart: without stop, resumed, split limit reached, lines that could
// not be read; empty for a run without anything to say.
QString RunNote(const ProtocolRun& run, int splitLimit);

// Ranks the finished runs by their time as timed: equal times share a rank, and the runs
// after them skip as many places ("1, 2, 2, 4"). A resolution chosen later changes no
// run timed before it, so runs timed in hundredths never become ties in tenths.
// Runs without a stop follow, unranked. Then lists them in `order`: by time, equal times by number;
// by number, each number's runs in protocol order; by name or note alphabetically as a German
// reader sorts; by a split's time; equal values in each stay in the order by time. `splitLimit`
// writes the notes that the order by note compares.
std::vector<RankedRun> RankRuns(const std::vector<ProtocolRun>& runs, const ResultsOrder& order,
                                int splitLimit = 0);

// Writes a time as text, with the digits it was timed with.
using TimeFormatter = std::function<QString(const ProtocolTime& time)>;

// The results list as texts, the same for the window, the printout and the CSV file.
struct ResultsTable {
    struct Row {
        QStringList cells;
        std::optional<ProtocolTime> time;
        bool finished = true;
        // How far behind the leader's time; nothing for the leaders and for runs
        // without a time.
        std::optional<ProtocolTime> behind = std::nullopt;
    };

    QStringList headings;
    std::vector<Row> rows;

    static constexpr int rankColumn = 0;
    static constexpr int numberColumn = 1;
    static constexpr int nameColumn = 2;
    static constexpr int timeColumn = 3;
    static constexpr int behindColumn = 4;
    static constexpr int firstSplitColumn = 5;

    int noteColumn() const { return static_cast<int>(headings.size()) - 1; }
    // Which column stands at `column`, and where a column stands; -1 for a split the
    // table has no column for.
    ResultsOrder orderOfColumn(int column) const;
    int columnOf(const ResultsOrder& order) const;
};

// Rank, number, name, time, the time behind the leader ("+1,23"), the run times at the
// splits (as many columns as the run with the most splits needs) and a note.
ResultsTable BuildResultsTable(const std::vector<ProtocolRun>& runs,
                               const std::vector<RankedRun>& ranking, int splitLimit,
                               const TimeFormatter& format);
