/*
 * Looks up the place text of a finished run, from standings worked out beforehand for each run of
 * the race. The constructor ranks the race once per run and keeps the texts by start number; of()
 * then only reads them, and CategoryPlacesJob packs the inputs so that the ranking can be done
 * elsewhere.
 */
#include "race/ranking/CategoryPlaces.h"

#include "protocol/format/ProtocolRuns.h"
#include "race/RaceRecord.h"

#include <optional>

CategoryPlaces::CategoryPlaces(const Race& race, const std::vector<Participant>& startList,
                               const RaceRuns& runs)
    : CategoryPlaces(RankRace(race, startList, runs), startList, runs) {}

CategoryPlaces::CategoryPlaces(const RaceRanking& ranked, const std::vector<Participant>& startList,
                               const RaceRuns& runs) {
    const int runCount = std::max(1, ranked.race.runCount);
    places_.resize(std::size_t(runCount));
    for (int run = 1; run <= runCount; ++run) {
        // The standing after this run: the ranking ignores the runs after it.
        Race sofar = ranked.race;
        sofar.runCount = run;
        std::optional<RaceRanking> earlier;
        if (run < runCount)
            earlier = RankRace(sofar, startList, runs);
        // The last run uses the ranking passed in, so a race of two runs is ranked only once more
        // here. `earlier` has to outlive this reference.
        const RaceRanking& ranking = earlier ? *earlier : ranked;
        // With two runs and only the first finished, rankedRuns is 1, so the second run's table
        // stays empty.
        if (ranking.rankedRuns != run)
            continue; // nobody has finished this run yet
        QHash<int, Place>& places = places_[std::size_t(run - 1)];
        for (const RankedCategory& category : ranking.categories) {
            if (category.name.isEmpty())
                continue;
            for (const RankedEntry& entry : category.entries) {
                if (entry.rank == 0)
                    break; // the ranked come first
                // A ranked entry has a time in every run up to rankedRuns, so this time can be
                // read without a test.
                places.insert(
                    entry.participant.startNumber,
                    Place{.time = entry.runs[std::size_t(run - 1)].time->text,
                          .text = QStringLiteral("%1. in %2").arg(entry.rank).arg(category.name)});
            }
        }
    }
}

QString CategoryPlaces::of(const ProtocolRun& run) const {
    // The range test keeps the index below valid; a default-made object has no tables and answers
    // every run with an empty text.
    if (!run.number || !run.stop || run.raceRun < 1 || std::size_t(run.raceRun) > places_.size())
        return {};
    // The time texts must agree as well as the number, so a repeated run does not show the place
    // of the time it replaced.
    const auto place = places_[std::size_t(run.raceRun - 1)].constFind(*run.number);
    if (place == places_[std::size_t(run.raceRun - 1)].constEnd() ||
        place->time != run.stop->runTime.text.trimmed())
        return {};
    return place->text;
}

std::function<CategoryPlaces()> CategoryPlacesJob(Race race, std::vector<Participant> startList,
                                                  std::vector<TimingEvent> record) {
    // The lambda owns its copies and does not change them, so it can outlive the caller's data and
    // be called again. Reading the runs out of the record is also left to the job.
    return [race = std::move(race), startList = std::move(startList), record = std::move(record)] {
        return CategoryPlaces(race, startList, RaceRunsOfRecord(record));
    };
}
