/*
 * The chunks are joined inside the job, so the full copy of the record is made where it runs.
 * Ranking and places come from the same runs.
 */
#include "race/ranking/RankedRace.h"

#include "race/RaceRecord.h"

std::function<RankedRace()> RankedRaceJob(Race race, std::vector<Participant> startList,
                                          SharedRecord::Chunks record) {
    return [race = std::move(race), startList = std::move(startList), record = std::move(record)] {
        const RaceRuns runs = RaceRunsOfRecord(EventsOf(record));
        auto ranking = std::make_shared<const RaceRanking>(RankRace(race, startList, runs));
        return RankedRace{ranking, CategoryPlaces(*ranking, startList, runs)};
    };
}
