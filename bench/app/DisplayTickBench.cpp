// The cost of one clock tick's redraw of row 1 in the main window's display, with
// the time 10 ms further at every tick as during a run. A tick is due every 10 ms;
// the counter share_of_10ms_% says how much of that period one tick takes, from the
// process's CPU time (a value with the suffix m is in thousandths of a percent).
#include "app/TFormMain.h"
#include "support/FakePlatform.h"
#include "timing/TimeDisplay.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <thread>

namespace {

constexpr std::int32_t tickPeriodMs = 10;

// The main window shown on the offscreen platform, its first paint done.
class ShownMainWindow {
public:
    ShownMainWindow() {
        window.show();
        QCoreApplication::processEvents();
    }
    TimeDisplay& display() { return *window.ui().PanelTimer; }

private:
    FakePlatform fake;
    TFormMain window{fake.platform()};
};

// Measures the process's CPU time over the benchmark loop; at the end the time of one
// iteration is reported as a percentage of the 10 ms tick period.
class TickShare {
public:
    explicit TickShare(benchmark::State& state) : state_(state) {}
    ~TickShare() {
        const double seconds = static_cast<double>(std::clock() - start_) / CLOCKS_PER_SEC;
        const double periodSeconds = tickPeriodMs / 1000.0;
        state_.counters["share_of_10ms_%"] =
            100.0 * seconds / static_cast<double>(state_.iterations()) / periodSeconds;
    }
    TickShare(const TickShare&) = delete;
    TickShare& operator=(const TickShare&) = delete;

private:
    benchmark::State& state_;
    std::clock_t start_ = std::clock();
};

// ShowTime alone: the arithmetic, the setters and the paint and flush of the digits
// that changed, which ShowTime does at once.
void ShowTimeRow1(benchmark::State& state) {
    ShownMainWindow w;
    std::int32_t runTime = 0;
    TickShare share(state);
    for (auto _ : state) {
        runTime += tickPeriodMs;
        w.display().ShowTime(1, runTime);
    }
}
BENCHMARK(ShowTimeRow1);

// ShowTime and a pass of the event loop after it, which must find nothing left to
// paint: the whole cost of a tick besides the wake-up.
void ShowTimeRow1WithRepaint(benchmark::State& state) {
    ShownMainWindow w;
    std::int32_t runTime = 0;
    TickShare share(state);
    for (auto _ : state) {
        runTime += tickPeriodMs;
        w.display().ShowTime(1, runTime);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(ShowTimeRow1WithRepaint)->Unit(benchmark::kMicrosecond);

// The same tick after the 10 ms the event loop sleeps between ticks, when caches no
// longer hold what the paint needs: the cost a running clock really has. With
// paint:0 only the sleep and the wake-up are measured, the floor of any 10 ms timer.
// The sleeping itself takes no CPU time, so the CPU column is the tick's cost.
void TickAfterIdleGap(benchmark::State& state) {
    ShownMainWindow w;
    std::int32_t runTime = 0;
    const bool paint = state.range(0) != 0;
    TickShare share(state);
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(tickPeriodMs));
        if (!paint)
            continue;
        runTime += tickPeriodMs;
        w.display().ShowTime(1, runTime);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(TickAfterIdleGap)
    ->ArgName("paint")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

// ShowTime and a repaint of the whole panel, both rows and all labels: the bound
// for a tick after which everything has to be drawn again.
void ShowTimeRow1WithPanelRepaint(benchmark::State& state) {
    ShownMainWindow w;
    std::int32_t runTime = 0;
    TickShare share(state);
    for (auto _ : state) {
        runTime += tickPeriodMs;
        w.display().ShowTime(1, runTime);
        w.display().repaint();
    }
}
BENCHMARK(ShowTimeRow1WithPanelRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
