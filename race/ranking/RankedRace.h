#pragma once

#include "race/RaceTypes.h"
#include "race/ranking/CategoryPlaces.h"
#include "race/ranking/RaceRanking.h"
#include "race/ranking/SharedRecord.h"

#include <functional>
#include <memory>
#include <vector>

// One ranking of the open race and what the audience display reads of it.
struct RankedRace {
    std::shared_ptr<const RaceRanking> ranking;
    CategoryPlaces places;
};

// What a worker needs to rank the open race, taken on the GUI thread: the race, its
// start list and its timing record, shared; the job ranks wherever it runs.
std::function<RankedRace()> RankedRaceJob(Race race, std::vector<Participant> startList,
                                          SharedRecord::Chunks record);
