#pragma once

#include "protocol/format/ProtocolSnapshot.h"
#include "race/ranking/RaceRanking.h"

#include <functional>
#include <vector>

// What the results window needs from a race that is open: the race, its start list and
// the protocol's snapshot, all taken on the GUI thread; the job reads the protocol and
// ranks it wherever it runs.
std::function<RaceRanking()> RaceRankingJob(Race race, std::vector<Participant> startList,
                                            ProtocolSnapshot protocol);
