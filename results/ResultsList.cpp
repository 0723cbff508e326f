#include "results/ResultsList.h"

#include <algorithm>
#include <tuple>

namespace {

QString note(const ProtocolRun& run, int splitLimit) {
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

} // namespace

std::vector<RankedRun> RankRuns(const std::vector<ProtocolRun>& runs, ResultsOrder order) {
    std::vector<RankedRun> ranking;
    ranking.reserve(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        RankedRun entry{i, 0, std::nullopt};
        if (runs[i].stop)
            entry.time = runs[i].stop->runTime;
        ranking.push_back(entry);
    }
    const auto number = [&runs](const RankedRun& entry) {
        const std::optional<int>& value = runs[entry.run].number;
        return std::pair{!value.has_value(), value.value_or(0)};
    };
    const auto byTime = [&number](const RankedRun& a, const RankedRun& b) {
        const auto key = [&number](const RankedRun& entry) {
            return std::tuple{!entry.time.has_value(), entry.time ? entry.time->milliseconds : 0,
                              number(entry)};
        };
        return key(a) < key(b);
    };
    std::stable_sort(ranking.begin(), ranking.end(), byTime);

    for (std::size_t place = 0; place < ranking.size() && ranking[place].time; ++place) {
        const bool tied =
            place > 0 && ranking[place - 1].time->milliseconds == ranking[place].time->milliseconds;
        ranking[place].rank = tied ? ranking[place - 1].rank : static_cast<int>(place + 1);
    }

    if (order == ResultsOrder::ByNumber)
        std::stable_sort(ranking.begin(), ranking.end(),
                         [&number](const RankedRun& a, const RankedRun& b) {
                             return std::tuple{number(a), a.run} < std::tuple{number(b), b.run};
                         });
    return ranking;
}

ResultsTable BuildResultsTable(const std::vector<ProtocolRun>& runs,
                               const std::vector<RankedRun>& ranking, int splitLimit,
                               const TimeFormatter& format) {
    std::size_t splitColumns = 0;
    for (const ProtocolRun& run : runs)
        splitColumns = std::max(splitColumns, run.splits.size());

    ResultsTable table;
    table.headings = {QStringLiteral("Rang"), QStringLiteral("Nr."), QStringLiteral("Name"),
                      QStringLiteral("Zeit")};
    for (std::size_t split = 1; split <= splitColumns; ++split)
        table.headings.append(QStringLiteral("Split %1").arg(split));
    table.headings.append(QStringLiteral("Hinweis"));

    table.rows.reserve(ranking.size());
    for (const RankedRun& entry : ranking) {
        const ProtocolRun& run = runs[entry.run];
        ResultsTable::Row row;
        row.time = entry.time;
        row.finished = run.finished();
        row.cells.append(entry.rank > 0 ? QStringLiteral("%1.").arg(entry.rank) : QString());
        row.cells.append(run.number ? QString::number(*run.number) : QString());
        row.cells.append(run.name.trimmed());
        row.cells.append(entry.time ? format(*entry.time) : QString());
        for (std::size_t split = 0; split < splitColumns; ++split)
            row.cells.append(split < run.splits.size() ? format(run.splits[split].runTime)
                                                       : QString());
        row.cells.append(note(run, splitLimit));
        table.rows.push_back(std::move(row));
    }
    return table;
}
