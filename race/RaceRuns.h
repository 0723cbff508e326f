#pragma once

#include "race/RaceTypes.h"

#include <vector>

// The runs of a race as the protocol tells them: every finished run and every status.
struct RaceRuns {
    std::vector<TimedRun> times;
    std::vector<StatusEntry> statuses;
};

struct ProtocolReading;

// The race's runs in a protocol reading. Each start counts in the run of the race in
// force when it began. The last start of a number in a run of the race decides: a
// stop gives its time, an abandon a DNF (so a false start followed by a run that
// finishes counts with the later run's time); a start still going gives neither. The
// status lines become statuses, the last of several for one number and run winning,
// also over an abandon before it.
RaceRuns RaceRunsOfProtocol(const ProtocolReading& reading);
