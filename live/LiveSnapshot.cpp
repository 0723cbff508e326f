/*
 * Turns the run's clock and a reading of the protocol into one snapshot. BuildLiveSnapshot takes
 * the results either from the open race or from the protocol's own runs, then collects the last
 * finishers. Both ways of filling the results also write rankOfRun, a table parallel to the
 * protocol's runs. It must be filled before the last finishers are gathered, because their ranks
 * are read from it.
 */
#include "live/LiveSnapshot.h"

#include "live/LiveRaceResults.h"
#include "platform/TickCounter.h"
#include "protocol/format/TimeText.h"
#include "race/ranking/RaceRanking.h"
#include "results/ResultsList.h"

#include <algorithm>

std::int32_t LiveClock::runTimeAt(std::uint32_t now) const {
    if (state != LiveRunState::Running)
        return runTime;
    // A clock held at 12000 ms with tick 500 gives 12250 at reading 750.
    return runTime + tickDifference(now, tick);
}

QString LiveTimeText(std::int32_t milliseconds, int fractionDigits) {
    return TrimLeadingZeros(TimeToText(milliseconds, fractionDigits));
}

namespace {

LiveEntrant entrantOf(const ProtocolRun& run) {
    return LiveEntrant{.number = run.number, .name = run.name.trimmed()};
}

QString timeOf(const ProtocolTime& time) {
    return LiveTimeText(time.milliseconds, time.fractionDigits);
}

struct CategoryRuns {
    QString name;
    std::vector<ProtocolRun> runs;
    std::vector<std::size_t> indices; // into the protocol's runs
};

std::vector<CategoryRuns> sortIntoCategories(const std::vector<ProtocolRun>& runs,
                                             const CategoryOfRun& categoryOf) {
    std::vector<CategoryRuns> categories;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        if (!runs[index].finished())
            continue;
        // Without a sorting function each run gets the same empty name, so they all land in one
        // category.
        const QString name = categoryOf ? categoryOf(runs[index]) : QString();
        auto category = std::find_if(categories.begin(), categories.end(),
                                     [&](const CategoryRuns& c) { return c.name == name; });
        if (category == categories.end())
            category = categories.insert(categories.end(),
                                         CategoryRuns{.name = name, .runs = {}, .indices = {}});
        // The two lists grow together, so a position in one belongs to the same position in the
        // other. If protocol run 1 is unfinished and runs 0 and 2 share a category, its indices
        // are 0 and 2.
        category->runs.push_back(runs[index]);
        category->indices.push_back(index);
    }
    return categories;
}

void addProtocolResults(LiveSnapshot& snapshot, const std::vector<ProtocolRun>& runs,
                        const CategoryOfRun& categoryOf, std::vector<int>& rankOfRun) {
    for (const CategoryRuns& category : sortIntoCategories(runs, categoryOf)) {
        LiveCategory live{.name = category.name, .results = {}};
        // The results list's own table, so the page never ranks or subtracts otherwise.
        const std::vector<RankedRun> ranking = RankRuns(category.runs, ResultsOrder::ByTime);
        // The loop below reads table rows by their position in ranking, so both must come from the
        // same runs in the same order.
        const ResultsTable table = BuildResultsTable(category.runs, ranking, 0, timeOf);
        for (std::size_t row = 0; row < ranking.size(); ++row) {
            const QStringList& cells = table.rows[row].cells;
            // ranking[row].run counts within the category, and indices leads back to the protocol:
            // with indices 0 and 2, the category's run 1 sets rankOfRun[2].
            rankOfRun[category.indices[ranking[row].run]] = ranking[row].rank;
            live.results.push_back(LiveResult{.rank = ranking[row].rank,
                                              .entrant = entrantOf(category.runs[ranking[row].run]),
                                              .time = cells[ResultsTable::timeColumn],
                                              .behind = cells[ResultsTable::behindColumn]});
        }
        snapshot.categories.push_back(std::move(live));
    }
    // With no finished run the snapshot still carries one unnamed category without results.
    if (snapshot.categories.empty())
        snapshot.categories.push_back(LiveCategory{});
}

// Until the race's first ranking is there, its results are not shown rather than the
// protocol's runs in one list.
void addRaceResults(LiveSnapshot& snapshot, const RaceRanking* ranking,
                    const std::vector<ProtocolRun>& runs, std::vector<int>& rankOfRun) {
    // Leaves the categories empty, raceRuns at 0 and each finisher's rank at 0.
    if (ranking == nullptr)
        return;
    LiveRaceResults race = LiveResultsOfRace(*ranking);
    snapshot.categories = std::move(race.categories);
    snapshot.forerunners = std::move(race.forerunners);
    snapshot.raceRuns = std::max(1, ranking->race.runCount);
    // A start number the race has not ranked gets the hash's default of 0; a run without a number
    // keeps the 0 it began with.
    for (std::size_t index = 0; index < runs.size(); ++index)
        if (runs[index].number)
            rankOfRun[index] = race.rankOf.value(*runs[index].number);
}

} // namespace

LiveSnapshot BuildLiveSnapshot(const LiveClock& clock, const ParsedProtocol& protocol,
                               const LiveOptions& options) {
    const std::vector<ProtocolRun>& runs = protocol.reading.runs;

    LiveSnapshot snapshot;
    snapshot.clock = clock;
    // The protocol's last run is taken as the one the clock shows; in Ready nobody is on course,
    // even if the protocol already holds runs.
    if (clock.state != LiveRunState::Ready && !runs.empty())
        snapshot.onCourse = entrantOf(runs.back());

    // The rank of each finished run of the protocol, for the last finishers.
    std::vector<int> rankOfRun(runs.size(), 0);
    if (options.race)
        addRaceResults(snapshot, options.race->ranking.get(), runs, rankOfRun);
    else
        addProtocolResults(snapshot, runs, options.categoryOf, rankOfRun);

    // Comparing before decrementing lets the unsigned index reach 0 without wrapping around inside
    // the body, and an empty protocol never enters it.
    for (std::size_t index = runs.size(); index-- > 0;) {
        // Tested before a run is added, so a limit of 0 or less gives no finishers. Unfinished
        // runs do not use up the limit.
        if (static_cast<int>(snapshot.lastFinishers.size()) >= options.lastFinishers)
            break;
        const ProtocolRun& run = runs[index];
        if (!run.finished())
            continue;
        snapshot.lastFinishers.push_back(LiveFinisher{.entrant = entrantOf(run),
                                                      .time = timeOf(run.stop->runTime),
                                                      .rank = rankOfRun[index]});
    }
    return snapshot;
}
