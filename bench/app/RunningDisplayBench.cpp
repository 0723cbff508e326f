// The CPU the running display takes: the main window counts a run on the real tick
// counter for a stretch of wall time (10 s) on the offscreen platform, and the
// process's CPU time over that stretch is reported as a percentage of one core
// (counter cpu_%_of_core). Registry, folder and serial ports are the fakes, so
// nothing of the user's settings or files is touched.
//
// A bare 10 ms timer with nothing to do is measured the same way, as the floor: the
// price of waking up a hundred times a second on this machine, which no display work
// can go below.
#include "app/TFormMain.h"
#include "platform/TickCounter.h"
#include "platform/WallClock.h"
#include "support/FakePlatform.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>

namespace {

// Runs the event loop for the benchmark's argument in milliseconds of wall time and
// reports the process's CPU time over it, every thread included, per wall time.
void runEventLoopMeasuringCpu(benchmark::State& state) {
    double cpuSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        const std::clock_t cpuBefore = std::clock();
        const auto wallBefore = std::chrono::steady_clock::now();
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(state.range(0)), &loop, &QEventLoop::quit);
        loop.exec();
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
        wallSeconds += wall.count();
        cpuSeconds += static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
        state.SetIterationTime(wall.count());
    }
    state.counters["cpu_%_of_core"] = 100.0 * cpuSeconds / wallSeconds;
}

void RunningDisplayCpu(benchmark::State& state) {
    SystemTickCounter ticks;
    SystemWallClock wallClock;
    FakePlatform fake;
    TFormMain window(Platform{ticks, wallClock, fake.location, fake.shell, fake.help, fake.registry,
                              fake.serialPorts, fake.automation, fake.modules});
    window.show();
    QCoreApplication::processEvents();

    int clockTicks = 0;
    QObject::connect(&window.clock(), &QTimer::timeout, [&clockTicks] { ++clockTicks; });
    window.ui().mStart->trigger();
    runEventLoopMeasuringCpu(state);
    state.counters["clock_ticks"] = clockTicks;
}
BENCHMARK(RunningDisplayCpu)->Arg(10'000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void IdleTenMsTimerCpu(benchmark::State& state) {
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    int timeouts = 0;
    QObject::connect(&timer, &QTimer::timeout, [&timeouts] { ++timeouts; });
    timer.start();
    runEventLoopMeasuringCpu(state);
    state.counters["clock_ticks"] = timeouts;
}
BENCHMARK(IdleTenMsTimerCpu)->Arg(10'000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
