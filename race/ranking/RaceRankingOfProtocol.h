#pragma once

#include "protocol/format/ParsedProtocol.h"
#include "race/ranking/RaceRanking.h"

#include <functional>
#include <vector>

// What the results window needs from a race that is open: the race, its start list and
// the newest reading of the protocol, all taken on the GUI thread; the job ranks the
// reading wherever it runs.
std::function<RaceRanking()> RaceRankingJob(Race race, std::vector<Participant> startList,
                                            ParsedProtocolPtr protocol);
