#pragma once

#include "race/RaceTypes.h"

#include <optional>
#include <vector>

// The runs of a race as the protocol tells them: every finished run and every status.
struct RaceRuns {
    std::vector<TimedRun> times;
    std::vector<StatusEntry> statuses;
};

// What the race's record changes in a run after the protocol timed it, at its line: a
// time corrected, or (without a time) a status lifted.
struct RunAmendment {
    int line = 0; // from 1, in the protocol's order
    int startNumber = 0;
    int raceRun = 1;
    std::optional<TimedRun> correctedTime; // none: the status is lifted
};

struct ProtocolReading;

// The race's runs in a protocol reading. Each start counts in the run of the race in
// force when it began. The last start of a number in a run of the race decides: a
// stop gives its time, an abandon a DNF (so a false start followed by a run that
// finishes counts with the later run's time); a start still going gives neither. The
// status lines become statuses, the last of several for one number and run winning,
// also over an abandon before it.
//
// The amendments, in their order among the lines: a corrected time replaces what the
// last start before it gave (a time, an abandon's DNF, or nothing, as for a stop the
// barrier missed), and a later start replaces the correction; a status line stays until
// a lift after it takes it away, and a status after the lift counts again.
RaceRuns RaceRunsOfProtocol(const ProtocolReading& reading,
                            const std::vector<RunAmendment>& amendments = {});
