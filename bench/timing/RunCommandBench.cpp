// The cost of the run state machine's work on the GUI thread: the clock tick that
// runs every 10 ms during a run, and a split on a long day's protocol.
#include "protocol/ProtocolBackup.h"
#include "timing/RunWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

namespace {

// One clock tick 10 ms after the last: one tick read and one ShowTime.
void ClockTick(benchmark::State& state) {
    RunWindow w;
    w.showActive();
    w.mStart->trigger();
    w.Clock->stop(); // the benchmark gives the ticks itself
    for (auto _ : state) {
        w.platform.ticks.advance(10);
        w.controller->ClockTimer();
    }
}
BENCHMARK(ClockTick);

// The tick with the repaint of the digits it changed, as the event loop does it.
void ClockTickWithRepaint(benchmark::State& state) {
    RunWindow w;
    w.showActive();
    w.mStart->trigger();
    w.Clock->stop();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        w.platform.ticks.advance(10);
        w.controller->ClockTimer();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(ClockTickWithRepaint)->Unit(benchmark::kMicrosecond);

// A split on a protocol of 50 000 lines: the time the GUI thread is busy for it,
// handing the backup to its writer included (the disk write runs on the writer's
// thread and is not counted). Goal: under 1 ms.
void SplitOnLongProtocol(benchmark::State& state) {
    RunWindow w;
    QStringList lines;
    for (int i = 0; i < 50'000; ++i)
        lines.append(QStringLiteral("H  Split :     1.05,43   1.    0,00"));
    w.protocol->setLines(lines);
    w.mStart->trigger();
    for (auto _ : state) {
        w.platform.ticks.advance(1000);
        w.mLAP->trigger();
    }
}
BENCHMARK(SplitOnLongProtocol)->Unit(benchmark::kMicrosecond);

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// A long day: 2 000 runs of start, two splits, stop and reset, each backed up as
// during a race. The resident memory at the start and after each 500 runs must stay
// flat apart from the protocol's own growth (about 6 lines of 40 characters a run).
void ResidentMemoryOver2000Runs(benchmark::State& state) {
    for (auto _ : state) {
        RunWindow w;
        state.counters["rss_kB_start"] = double(residentKilobytes());
        for (int run = 1; run <= 2000; ++run) {
            for (QAction* command : {w.mStart, w.mLAP, w.mLAP, w.mStop, w.mReset}) {
                w.platform.ticks.advance(1000);
                command->trigger();
            }
            if (run % 500 == 0) {
                w.backup->WaitForBackup();
                QCoreApplication::processEvents();
                state.counters["rss_kB_after_" + std::to_string(run)] = double(residentKilobytes());
            }
        }
    }
}
BENCHMARK(ResidentMemoryOver2000Runs)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
