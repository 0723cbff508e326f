/*
 * Reduces a protocol reading and its amendments to at most one time and one status per start
 * number and run of the race. Starts and corrected times are settled first, then abandons, status
 * lines and lifts are weighed against each other by line number. Times and statuses are kept
 * apart, so a run can end up with both.
 */
#include "race/RaceRuns.h"

#include "protocol/format/ProtocolRuns.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

using NumberAndRun = std::pair<int, int>;

// What one line of the protocol says about a number in a run, kept with the line so
// that the later of a start and a status line wins.
struct Verdict {
    // 0 lies before every real line, so an entry the map has just made gives way to any
    // correction.
    int line = 0;
    std::optional<TimedRun> time;
    std::optional<StatusEntry> status;
};

// A status line, or a lift (no status), at its line.
struct StatusChange {
    int line = 0;
    NumberAndRun key;
    std::optional<StatusEntry> status;
};

// The status lines and the lifts in the order of their lines: each decides over what an
// earlier line said.
std::vector<StatusChange> statusChanges(const ProtocolReading& reading,
                                        const std::vector<RunAmendment>& amendments) {
    std::vector<StatusChange> changes;
    for (const ProtocolStatus& line : reading.statuses)
        changes.push_back(
            StatusChange{line.line,
                         {line.startNumber, line.raceRun},
                         StatusEntry{line.startNumber, line.raceRun, line.status, line.reason}});
    for (const RunAmendment& amendment : amendments) {
        if (!amendment.correctedTime)
            changes.push_back(StatusChange{
                amendment.line, {amendment.startNumber, amendment.raceRun}, std::nullopt});
    }
    // Status lines and lifts were appended as two separate groups; the sort merges them into the
    // order in which they were written.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const StatusChange& a, const StatusChange& b) { return a.line < b.line; });
    return changes;
}

} // namespace

RaceRuns RaceRunsOfProtocol(const ProtocolReading& reading,
                            const std::vector<RunAmendment>& amendments) {
    // The map's order is also the order of the result: by start number, then by run.
    std::map<NumberAndRun, Verdict> starts;
    for (const ProtocolRun& run : reading.runs) {
        if (!run.number)
            continue;
        // The line is where the run began, not where it stopped, and amendments are compared with
        // that.
        Verdict verdict{.line = run.firstLine, .time = std::nullopt, .status = std::nullopt};
        if (run.stop)
            verdict.time = TimedRun{*run.number, run.raceRun, run.stop->runTime.milliseconds,
                                    run.stop->runTime.fractionDigits, run.stop->runTime.text};
        else if (run.abandoned)
            verdict.status = StatusEntry{*run.number, run.raceRun, RunStatus::Dnf, {}};
        // Overwrites an earlier start even when this run has neither stop nor abandon, so a
        // restart still under way removes the earlier time.
        starts[{*run.number, run.raceRun}] = std::move(verdict);
    }
    for (const RunAmendment& amendment : amendments) {
        if (!amendment.correctedTime)
            continue;
        Verdict& verdict = starts[{amendment.startNumber, amendment.raceRun}];
        if (verdict.line <= amendment.line)
            verdict = Verdict{
                .line = amendment.line, .time = amendment.correctedTime, .status = std::nullopt};
    }
    std::map<NumberAndRun, Verdict> statuses;
    for (const auto& [key, start] : starts) {
        if (start.status)
            statuses[key] = start;
    }
    for (const StatusChange& change : statusChanges(reading, amendments)) {
        const auto found = statuses.find(change.key);
        if (found != statuses.end() && found->second.line > change.line)
            continue;
        if (change.status)
            statuses[change.key] =
                Verdict{.line = change.line, .time = std::nullopt, .status = change.status};
        else if (found != statuses.end())
            statuses.erase(found);
    }

    RaceRuns runs;
    for (const auto& [key, start] : starts) {
        if (start.time)
            runs.times.push_back(*start.time);
    }
    // Only verdicts with a status get into this map, so the dereference holds.
    for (const auto& [key, verdict] : statuses)
        runs.statuses.push_back(*verdict.status);
    return runs;
}
