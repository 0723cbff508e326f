// The reaction time of the light barrier on the real POSIX serial layer: from a
// DSR edge of the virtual barrier (a pseudo-terminal whose modem calls the
// preloaded library answers like the kernel) to the reading of the tick counter
// that the barrier's command records, in the real main window. Once with the GUI
// thread idle, once while it is kept busy in 50 ms blocks; the recorded tick is
// read on the port's event thread, so the second should cost nothing extra.
//
// The program runs itself again with the library in LD_PRELOAD.
#include "app/TFormMain.h"
#include "comms/BarrierWindow.h"
#include "comms/TComPort.h"
#include "platform/serial/PosixSerialPorts.h"
#include "settings/SettingsStore.h"
#include "support/VirtualBarrier.h"
#include "timing/RunController.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <random>
#include <semaphore>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const bool preloaded = [] {
    const char* preload = std::getenv("LD_PRELOAD");
    if (preload != nullptr &&
        std::string(preload).find(KRONALT_VIRTUAL_BARRIER_LIBRARY) != std::string::npos)
        return true;
    QFile commandLine(QStringLiteral("/proc/self/cmdline"));
    if (!commandLine.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> arguments = commandLine.readAll().split('\0');
    arguments.removeLast();
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    setenv("LD_PRELOAD", KRONALT_VIRTUAL_BARRIER_LIBRARY, 1);
    execv("/proc/self/exe", argv.data());
    return false;
}();

// A real millisecond counter that remembers when the port's event thread read
// it last.
class RecordingTickCounter final : public TickCounter {
public:
    std::uint32_t now() const override {
        const Clock::time_point read = Clock::now();
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            lastEventThreadRead_ = read.time_since_epoch().count();
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(read.time_since_epoch()).count());
    }
    Clock::time_point lastEventThreadRead() const {
        return Clock::time_point(Clock::duration(lastEventThreadRead_.load()));
    }

private:
    mutable std::atomic<Clock::rep> lastEventThreadRead_{0};
};

double percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0.0;
    const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank),
                     values.end());
    return values[rank];
}

// Algorithm 2 without split limit or dead time: the first DSR-on edge starts the
// run, every later one splits; DSR-off edges are ignored. The next edge comes
// once the barrier has handled the previous one, after a random pause of up to
// 2 ms. state.range(0) 1 keeps the GUI thread busy in 50 ms blocks.
void BM_VirtualBarrierEdgeToRecordedTick(benchmark::State& state) {
    const bool guiBusy = state.range(0) != 0;
    const int edges = guiBusy ? 300 : 3000;
    constexpr int port = 3;

    VirtualBarrier barrier(port);
    if (!barrier.isActive()) {
        state.SkipWithError("the virtual barrier library is not preloaded");
        return;
    }
    QTemporaryDir systemFolders;
    PosixSerialPorts ports({systemFolders.path() + QStringLiteral("/tty"),
                            systemFolders.path() + QStringLiteral("/by-id"),
                            {barrier.lockFolder()}});
    FakePlatform fake;
    RecordingTickCounter ticks;
    SaveSettings(fake.registry, SettingsKeyPath(fake.location.baseName()),
                 BarrierWindow::barrierSettings(2, 0, 0, port));
    TFormMain window(Platform{ticks, fake.wallClock, fake.location, fake.shell, fake.help,
                              fake.registry, ports, fake.automation, fake.modules});
    if (!window.comPort().Connected()) {
        state.SkipWithError("the barrier port did not open");
        return;
    }

    QTimer busy;
    busy.setInterval(5);
    QObject::connect(&busy, &QTimer::timeout, [] {
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(50);
        while (Clock::now() < end) {
        }
    });

    std::vector<double> microseconds;
    int wrongTicks = 0;
    std::binary_semaphore handled(0);
    const TNotifyEvent barrierHandler = window.comPort().OnDSR;
    window.comPort().OnDSR = [&](QObject* sender) {
        const bool dsrOn = (window.comPort().EventModemStatus() & ModemLines::Dsr) != 0;
        const std::uint32_t edgeTick = window.comPort().EventTick();
        const Clock::time_point tickRead = ticks.lastEventThreadRead();
        barrierHandler(sender);
        if (dsrOn) {
            const RunFields& run = window.run().fields();
            const std::uint32_t recorded = run.SplitCount == 0 ? run.StartTick : run.LastSplitTick;
            wrongTicks += recorded == edgeTick ? 0 : 1;
            microseconds.push_back(
                std::chrono::duration<double, std::micro>(tickRead - barrier.lastEdge()).count());
        }
        handled.release();
    };

    for (auto _ : state) {
        if (guiBusy)
            busy.start();
        QEventLoop guiLoop;
        std::thread lightBarrier([&] {
            std::mt19937 random(12);
            std::uniform_int_distribution<int> pause(0, 2000);
            for (int edge = 0; edge < edges; ++edge) {
                barrier.setDsr(true);
                handled.acquire();
                barrier.setDsr(false);
                handled.acquire();
                std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
            }
            QMetaObject::invokeMethod(&guiLoop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        guiLoop.exec();
        lightBarrier.join();
        busy.stop();
    }

    state.counters["edges"] = static_cast<double>(microseconds.size());
    state.counters["wrong_ticks"] = wrongTicks;
    state.counters["median_us"] = percentile(microseconds, 0.5);
    state.counters["p99_us"] = percentile(microseconds, 0.99);
    state.counters["max_us"] =
        microseconds.empty() ? 0.0 : *std::max_element(microseconds.begin(), microseconds.end());
}

BENCHMARK(BM_VirtualBarrierEdgeToRecordedTick)
    ->ArgName("gui_busy")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
