#include "race/ranking/RaceRankingOfProtocol.h"

#include "protocol/format/ProtocolRuns.h"
#include "race/RaceRuns.h"

std::function<RaceRanking()> RaceRankingJob(Race race, std::vector<Participant> startList,
                                            ProtocolSnapshot protocol) {
    return
        [race = std::move(race), startList = std::move(startList), protocol = std::move(protocol)] {
            const ProtocolReading reading = ReadProtocolRuns(LinesOfSnapshot(protocol));
            return RankRace(race, startList, RaceRunsOfProtocol(reading));
        };
}
