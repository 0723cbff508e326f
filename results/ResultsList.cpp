/*
 * Ranks runs and lays them out as a table of texts. RankRuns sorts by time, gives the ranks there
 * and only then sorts again for another order, so a run's rank does not depend on the order
 * chosen. RunOrdering builds on that first order to arrange equal values. BuildResultsTable needs
 * the same runs the ranking was made from, because each entry refers to its run by index.
 * ResultsTable translates between its columns and the orders they stand for.
 */
#include "results/ResultsList.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <tuple>

namespace {

// The smallest step of a time with that many digits, in milliseconds.
std::int32_t unitOfDigits(int digits) {
    return digits <= 0 ? 1000 : digits == 1 ? 100 : 10;
}

// -1, 0 or 1 as a goes before, with or after b.
template <typename T> int compareValues(const T& a, const T& b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

// Orders the ranking, which comes in the order by time, by the chosen column. A column's
// comparison gives nothing for a run without a value there.
class RunOrdering {
public:
    RunOrdering(const std::vector<ProtocolRun>& runs, int splitLimit)
        : runs_(runs), splitLimit_(splitLimit) {
        // As a German reader sorts names: "Ärmel" beside "Armin", "Läufer 10" after
        // "Läufer 9", capitals no different.
        collator_.setCaseSensitivity(Qt::CaseInsensitive);
        collator_.setNumericMode(true);
    }

    // The sort is stable, and descending turns the comparison round instead of reversing the list,
    // so equal values keep the order by time in both directions.
    void sort(std::vector<RankedRun>& ranking, const ResultsOrder& order) const {
        if (order.column == ResultsColumn::Number) {
            sortByNumber(ranking, order.descending);
            return;
        }
        const auto value = [this, &order](const RankedRun& entry) {
            return sortValue(entry, order);
        };
        std::stable_sort(ranking.begin(), ranking.end(),
                         [&](const RankedRun& a, const RankedRun& b) {
                             const SortValue first = value(a);
                             const SortValue second = value(b);
                             // Settled before the direction is looked at, so a run without a value
                             // goes last in a descending list too.
                             if (first.missing != second.missing)
                                 return second.missing;
                             // Two missing values count as equal, which the sort needs for a
                             // consistent order and which leaves them in the order by time.
                             if (first.missing)
                                 return false;
                             const int comparison = compare(first, second);
                             return order.descending ? comparison > 0 : comparison < 0;
                         });
    }

private:
    // What one run is compared by: a text or a number of milliseconds. As it starts out, it stands
    // for a missing value. Within one sort the column is the same for each run, so texts meet
    // texts and times meet times.
    struct SortValue {
        bool missing = true;
        std::int32_t milliseconds = 0;
        QString text;
        bool isText = false;
    };

    SortValue sortValue(const RankedRun& entry, const ResultsOrder& order) const {
        const ProtocolRun& run = runs_[entry.run];
        switch (order.column) {
        case ResultsColumn::Rank:
        case ResultsColumn::Time:
        case ResultsColumn::Behind:
            // The time behind grows with the run time, so all three columns can share the run time
            // as their value.
            return entry.time ? SortValue{false, entry.time->milliseconds, {}, false} : SortValue{};
        case ResultsColumn::Split: {
            // A negative split index is read as the first split.
            const auto split = static_cast<std::size_t>(std::max(order.split, 0));
            if (split >= run.splits.size())
                return {};
            return {false, run.splits[split].runTime.milliseconds, {}, false};
        }
        case ResultsColumn::Name:
        case ResultsColumn::Note: {
            // A name of nothing but blanks counts as missing, matching the empty cell the table
            // shows for it.
            const QString text = order.column == ResultsColumn::Name ? run.name.trimmed()
                                                                     : RunNote(run, splitLimit_);
            return text.isEmpty() ? SortValue{} : SortValue{false, 0, text, true};
        }
        // Not reached from sort, which hands this column to sortByNumber.
        case ResultsColumn::Number:
            break;
        }
        return {};
    }

    int compare(const SortValue& a, const SortValue& b) const {
        return a.isText ? collator_.compare(a.text, b.text)
                        : compareValues(a.milliseconds, b.milliseconds);
    }

    // Runs of one number stay in protocol order, whatever the direction.
    void sortByNumber(std::vector<RankedRun>& ranking, bool descending) const {
        // The key compares a missing number first, then the number, then the index of the run.
        // Descending negates just the number: 12 and 7 become -12 and -7, so 12 comes first, while
        // two runs of number 12 still follow their index and runs without a number stay last.
        const auto key = [this, descending](const RankedRun& entry) {
            const std::optional<int>& number = runs_[entry.run].number;
            const int value = number.value_or(0);
            return std::tuple{!number.has_value(), descending ? -value : value, entry.run};
        };
        std::stable_sort(
            ranking.begin(), ranking.end(),
            [&key](const RankedRun& a, const RankedRun& b) { return key(a) < key(b); });
    }

    // A reference, so the runs must outlive the ordering.
    const std::vector<ProtocolRun>& runs_;
    const int splitLimit_;
    QCollator collator_{QLocale(QLocale::German, QLocale::Germany)};
};

// The time between two run times, at the coarser of the two resolutions they were timed
// with, cut like every time of the protocol.
ProtocolTime timeBetween(const ProtocolTime& leader, const ProtocolTime& time) {
    // A leader at 61230 ms with two digits and a run at 62500 ms with one give one digit; the
    // difference of 1270 ms is cut, not rounded, to 1200 ms.
    const int digits = std::clamp(std::min(leader.fractionDigits, time.fractionDigits), 0, 2);
    const std::int32_t difference = time.milliseconds - leader.milliseconds;
    return ProtocolTime{QString(), difference - difference % unitOfDigits(digits), digits};
}

} // namespace

// The parts are added in a fixed order, so runs with the same remarks get the same text and stand
// together in the order by note.
QString RunNote(const ProtocolRun& run, int splitLimit) {
    QStringList notes;
    if (!run.finished())
        notes.append(QStringLiteral("ohne Stopp"));
    if (run.resumed)
        notes.append(QStringLiteral("fortgesetzt"));
    if (run.splitLimitReached(splitLimit))
        notes.append(QStringLiteral("Split-Limit"));
    if (run.remarks.size() == 1)
        notes.append(QStringLiteral("1 unlesbare Zeile"));
    else if (run.remarks.size() > 1)
        notes.append(QStringLiteral("%1 unlesbare Zeilen").arg(run.remarks.size()));
    return notes.join(QStringLiteral(", "));
}

std::vector<RankedRun> RankRuns(const std::vector<ProtocolRun>& runs, const ResultsOrder& order,
                                int splitLimit) {
    std::vector<RankedRun> ranking;
    ranking.reserve(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Rank 0 remains for runs without a stop, since the loop that gives ranks ends before
        // them.
        RankedRun entry{i, 0, std::nullopt};
        if (runs[i].stop)
            entry.time = runs[i].stop->runTime;
        ranking.push_back(entry);
    }
    // Runs without a time go last. Equal times are ordered by number, with a missing number after
    // the others; what is still equal keeps the order of the runs.
    const auto byTime = [&runs](const RankedRun& a, const RankedRun& b) {
        const auto key = [&runs](const RankedRun& entry) {
            const std::optional<int>& number = runs[entry.run].number;
            return std::tuple{!entry.time.has_value(), entry.time ? entry.time->milliseconds : 0,
                              !number.has_value(), number.value_or(0)};
        };
        return key(a) < key(b);
    };
    std::stable_sort(ranking.begin(), ranking.end(), byTime);

    // The runs with a time stand in front, so the first one without ends the loop. A tie looks at
    // milliseconds alone, whatever the digits: 10000, 10500, 10500 and 11000 ms get 1, 2, 2 and 4,
    // the last from its place 3 plus 1.
    for (std::size_t place = 0; place < ranking.size() && ranking[place].time; ++place) {
        const bool tied =
            place > 0 && ranking[place - 1].time->milliseconds == ranking[place].time->milliseconds;
        ranking[place].rank = tied ? ranking[place - 1].rank : static_cast<int>(place + 1);
    }

    // Must come after the ranks are given, as they are read off the position in the order by time.
    if (order != ResultsOrder::ByTime)
        RunOrdering(runs, splitLimit).sort(ranking, order);
    return ranking;
}

// With three splits the note is column 8, and column 6 gives split 1, counted from 0. A number
// outside the table also ends up as the note, so the caller has to check the range, as
// ResultsListModel::sort does.
ResultsOrder ResultsTable::orderOfColumn(int column) const {
    switch (column) {
    case rankColumn:
        return {ResultsColumn::Rank};
    case numberColumn:
        return {ResultsColumn::Number};
    case nameColumn:
        return {ResultsColumn::Name};
    case timeColumn:
        return {ResultsColumn::Time};
    case behindColumn:
        return {ResultsColumn::Behind};
    default:
        if (column >= firstSplitColumn && column < noteColumn())
            return {ResultsColumn::Split, column - firstSplitColumn};
        return {ResultsColumn::Note};
    }
}

int ResultsTable::columnOf(const ResultsOrder& order) const {
    switch (order.column) {
    case ResultsColumn::Rank:
        return rankColumn;
    case ResultsColumn::Number:
        return numberColumn;
    case ResultsColumn::Name:
        return nameColumn;
    case ResultsColumn::Time:
        return timeColumn;
    case ResultsColumn::Behind:
        return behindColumn;
    case ResultsColumn::Split:
        // With three splits, split 1 stands at column 6; split 3 would fall on the note's column 8
        // and gives -1. This happens when an order chosen earlier names a split that the present
        // runs no longer have.
        return firstSplitColumn + order.split < noteColumn() ? firstSplitColumn + order.split : -1;
    case ResultsColumn::Note:
        return noteColumn();
    }
    return -1;
}

ResultsTable BuildResultsTable(const std::vector<ProtocolRun>& runs,
                               const std::vector<RankedRun>& ranking, int splitLimit,
                               const TimeFormatter& format) {
    std::size_t splitColumns = 0;
    for (const ProtocolRun& run : runs)
        splitColumns = std::max(splitColumns, run.splits.size());
    // Looked up by rank over the whole list, because the ranking may come in any order and the
    // leader need not be first. Leaders who tie have the same milliseconds. Without a finished run
    // it stays empty, and so does the time behind.
    std::optional<ProtocolTime> leader;
    for (const RankedRun& entry : ranking)
        if (entry.rank == 1)
            leader = entry.time;

    ResultsTable table;
    table.headings = {QStringLiteral("Rang"), QStringLiteral("Nr."), QStringLiteral("Name"),
                      QStringLiteral("Zeit"), QStringLiteral("Rückstand")};
    for (std::size_t split = 1; split <= splitColumns; ++split)
        table.headings.append(QStringLiteral("Split %1").arg(split));
    // The note has to be the last heading: noteColumn derives its position from the number of
    // headings.
    table.headings.append(QStringLiteral("Hinweis"));

    table.rows.reserve(ranking.size());
    for (const RankedRun& entry : ranking) {
        const ProtocolRun& run = runs[entry.run];
        ResultsTable::Row row;
        row.time = entry.time;
        row.finished = run.finished();
        // The rank keeps out both the leaders, with 1, and the runs without a stop, with 0.
        if (entry.time && leader && entry.rank > 1)
            row.behind = timeBetween(*leader, *entry.time);
        row.cells.append(entry.rank > 0 ? QStringLiteral("%1.").arg(entry.rank) : QString());
        row.cells.append(run.number ? QString::number(*run.number) : QString());
        row.cells.append(run.name.trimmed());
        row.cells.append(entry.time ? format(*entry.time) : QString());
        row.cells.append(row.behind ? QLatin1Char('+') + format(*row.behind) : QString());
        // Runs with fewer splits are filled up with empty cells, so each row is as long as the
        // headings and its note falls in the last column.
        for (std::size_t split = 0; split < splitColumns; ++split)
            row.cells.append(split < run.splits.size() ? format(run.splits[split].runTime)
                                                       : QString());
        row.cells.append(RunNote(run, splitLimit));
        table.rows.push_back(std::move(row));
    }
    return table;
}
