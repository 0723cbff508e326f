/*
 * The returned job holds race, start list and events by value; the events are made into runs only
 * when it is called.
 */
#include "race/ranking/RaceRankingJob.h"

#include "race/RaceRecord.h"

std::function<RaceRanking()> RaceRankingJob(Race race, std::vector<Participant> startList,
                                            std::vector<TimingEvent> record) {
    return [race = std::move(race), startList = std::move(startList), record = std::move(record)] {
        return RankRace(race, startList, RaceRunsOfRecord(record));
    };
}
