/*
 * Replays the timing record once, in order, keeping the latest status word for each start number
 * and run, then gathers the numbers whose status still stands in a run before the one in force.
 */
#include "race/OutOfTheRace.h"

#include <map>
#include <utility>

std::set<int> StartNumbersOutOfTheRace(const std::vector<TimingEvent>& record) {
    int raceRun = 1;
    std::map<std::pair<int, int>, bool> statusOf; // by start number and run of the race
    for (const TimingEvent& event : record) {
        if (event.kind == TimingEventKind::RaceRun)
            raceRun = event.raceRun;
        else if (event.startNumber && (event.kind == TimingEventKind::Status ||
                                       event.kind == TimingEventKind::StatusLifted))
            statusOf[{*event.startNumber, event.raceRun}] = event.kind == TimingEventKind::Status;
    }
    std::set<int> out;
    // With run 2 in force a standing DNF of run 1 counts, one of run 2 does not; the set names a
    // number once.
    for (const auto& [numberAndRun, status] : statusOf)
        if (status && numberAndRun.second < raceRun)
            out.insert(numberAndRun.first);
    return out;
}
