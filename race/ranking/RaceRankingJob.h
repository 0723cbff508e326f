#pragma once

#include "race/RaceTypes.h"
#include "race/ranking/RaceRanking.h"

#include <functional>
#include <vector>

// What the results window needs from a race that is open: the race, its start list and
// its timing record, all taken on the GUI thread; the job ranks the record wherever it
// runs.
std::function<RaceRanking()> RaceRankingJob(Race race, std::vector<Participant> startList,
                                            std::vector<TimingEvent> record);
