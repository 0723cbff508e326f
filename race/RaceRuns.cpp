#include "race/RaceRuns.h"

#include "protocol/format/ProtocolRuns.h"

#include <map>
#include <utility>

namespace {

using NumberAndRun = std::pair<int, int>;

// What one line of the protocol says about a number in a run, kept with the line so
// that the later of a start and a status line wins.
struct Verdict {
    int line = 0;
    std::optional<TimedRun> time;
    std::optional<StatusEntry> status;
};

} // namespace

RaceRuns RaceRunsOfProtocol(const ProtocolReading& reading) {
    std::map<NumberAndRun, Verdict> starts;
    for (const ProtocolRun& run : reading.runs) {
        if (!run.number)
            continue;
        Verdict verdict{.line = run.firstLine, .time = std::nullopt, .status = std::nullopt};
        if (run.stop)
            verdict.time = TimedRun{*run.number, run.raceRun, run.stop->runTime.milliseconds,
                                    run.stop->runTime.fractionDigits, run.stop->runTime.text};
        else if (run.abandoned)
            verdict.status = StatusEntry{*run.number, run.raceRun, RunStatus::Dnf, {}};
        starts[{*run.number, run.raceRun}] = std::move(verdict);
    }
    std::map<NumberAndRun, Verdict> statuses;
    for (const auto& [key, start] : starts) {
        if (start.status)
            statuses[key] = start;
    }
    for (const ProtocolStatus& line : reading.statuses) {
        Verdict& verdict = statuses[{line.startNumber, line.raceRun}];
        if (verdict.line <= line.line)
            verdict = Verdict{
                .line = line.line,
                .time = std::nullopt,
                .status = StatusEntry{line.startNumber, line.raceRun, line.status, line.reason}};
    }

    RaceRuns runs;
    for (const auto& [key, start] : starts) {
        if (start.time)
            runs.times.push_back(*start.time);
    }
    for (const auto& [key, verdict] : statuses)
        runs.statuses.push_back(*verdict.status);
    return runs;
}
