#pragma once

#include "race/RaceTypes.h"

#include <vector>

// The runs of a race as the protocol tells them: every finished run and every status.
struct RaceRuns {
    std::vector<TimedRun> times;
    std::vector<StatusEntry> statuses;
};
