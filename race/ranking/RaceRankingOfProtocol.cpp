/*
 * The job holds the protocol through its pointer and copies no reading; the runs are derived and
 * ranked when it is called.
 */
#include "race/ranking/RaceRankingOfProtocol.h"

#include "race/RaceRuns.h"

std::function<RaceRanking()> RaceRankingJob(Race race, std::vector<Participant> startList,
                                            ParsedProtocolPtr protocol) {
    return
        [race = std::move(race), startList = std::move(startList), protocol = std::move(protocol)] {
            return RankRace(race, startList, RaceRunsOfProtocol(protocol->reading));
        };
}
