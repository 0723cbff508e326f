/*
 * Turns a run into a clock value for one tick: a running time is measured at `now`, a stopped one
 * is the run's fixed result, and a ready run shows 0.
 */
#include "live/LiveClockOfRun.h"

#include "timing/RunModel.h"

LiveClock LiveClockOf(const RunModel& run, std::uint32_t now, int acc) {
    LiveClock clock{.state = LiveRunState::Ready,
                    .runTime = 0,
                    .tick = now,
                    .fractionDigits = acc >= 0 && acc <= 2 ? acc : 2};
    switch (run.state()) {
    case RunState::Ready:
        break;
    case RunState::Running:
        clock.state = LiveRunState::Running;
        clock.runTime = run.runTime(now);
        break;
    case RunState::Stopped:
        clock.state = LiveRunState::Stopped;
        clock.runTime = run.stoppedRunTime();
        break;
    }
    return clock;
}
