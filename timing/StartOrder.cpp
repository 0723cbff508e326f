/*
 * Works out which start numbers are done in the protocol's current race run and picks the next one
 * still open.
 */
#include "timing/StartOrder.h"

#include "protocol/format/ProtocolRuns.h"

#include <algorithm>

std::set<int> StartNumbersDone(const QStringList& protocolLines) {
    const ProtocolReading reading = ReadProtocolRuns(protocolLines);
    std::set<int> done;
    for (const ProtocolRun& run : reading.runs) {
        // Runs without a number, or from another race run, don't count.
        if (run.number && run.raceRun == reading.raceRunAtEnd)
            done.insert(*run.number);
    }
    for (const ProtocolStatus& status : reading.statuses) {
        if (status.raceRun == reading.raceRunAtEnd)
            done.insert(status.startNumber);
    }
    return done;
}

std::optional<int> NextStartNumber(const std::vector<int>& startOrder, int current,
                                   const std::set<int>& done) {
    const auto here = std::find(startOrder.begin(), startOrder.end(), current);
    const auto notDone = [&done](int number) { return !done.contains(number); };
    // An unknown current number starts at the front, which leaves the second search below empty.
    const auto from = here == startOrder.end() ? startOrder.begin() : here + 1;
    if (const auto next = std::find_if(from, startOrder.end(), notDone); next != startOrder.end())
        return *next;
    // Covers the front up to and including current: with order 4, 7, 9, current 9 and 4 and 9
    // done, it finds 7.
    if (const auto left = std::find_if(startOrder.begin(), from, notDone); left != from)
        return *left;
    return std::nullopt;
}
