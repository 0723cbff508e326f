// The cost of the run state machine's work on the GUI thread: the clock tick that
// runs every 10 ms during a run, and a split on a long day's protocol.
#include "timing/RunWindow.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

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

// A split, backup write included, on a protocol of 50 000 lines.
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
BENCHMARK(SplitOnLongProtocol)->Unit(benchmark::kMillisecond);

} // namespace
