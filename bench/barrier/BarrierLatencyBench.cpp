// The reaction time of the light barrier in the real main window: from a DSR edge
// on the fake line, through the port's real event thread and the hand-over to the
// GUI thread, to the moment the command it gives reads the tick counter. The run
// is going, so the display counts on the 10 ms clock meanwhile.
#include "comms/BarrierWindow.h"
#include "comms/TComPort.h"
#include "platform/TickCounter.h"
#include "timing/RunController.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <semaphore>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int commandEdges = 10'000;

// A real millisecond counter that remembers when it was read last; every read
// happens on the GUI thread.
class RecordingTickCounter final : public TickCounter {
public:
    std::uint32_t now() const override {
        lastRead_ = Clock::now();
        const auto milliseconds =
            std::chrono::duration_cast<std::chrono::milliseconds>(lastRead_.time_since_epoch());
        return static_cast<std::uint32_t>(milliseconds.count());
    }
    Clock::time_point lastRead() const { return lastRead_; }

private:
    mutable Clock::time_point lastRead_;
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
// run, every later one splits. Each DSR-on edge is followed by a DSR-off edge,
// which algorithm 2 ignores; the next edge comes only once the barrier has handled
// the previous one, and after a pause of state.range(0) microseconds, so that the
// edges fall on every phase of the display clock.
void BM_DsrEdgeToCommandTickRead(benchmark::State& state) {
    RecordingTickCounter ticks;
    BarrierWindow w(BarrierWindow::barrierSettings(2, 0, 0));
    w.start(&ticks);
    TFormMain& window = *w.window;
    FakeSerialLine& line = w.line();
    const std::chrono::microseconds pause(state.range(0));

    // The barrier's handler begins, after the event thread's hand-over.
    Clock::time_point handlerEntry;
    // The command has read the counter first and nothing has read it since.
    Clock::time_point commandRead;
    QObject::connect(&window.run(), &RunController::commandGiven, &window,
                     [&] { commandRead = ticks.lastRead(); });
    std::binary_semaphore handled(0);
    const TNotifyEvent barrier = window.comPort().OnDSR;
    window.comPort().OnDSR = [&, barrier](QObject* sender) {
        handlerEntry = Clock::now();
        const auto done = qScopeGuard([&] { handled.release(); });
        barrier(sender);
    };

    const auto elapsed = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::micro>(to - from).count();
    };
    std::vector<double> microseconds;
    std::vector<double> handOverMicroseconds;
    microseconds.reserve(commandEdges);
    handOverMicroseconds.reserve(commandEdges);
    int missed = 0;
    for (auto _ : state) {
        QEventLoop guiLoop;
        std::thread lightBarrier([&] {
            for (int edge = 0; edge < commandEdges; ++edge) {
                commandRead = {};
                const Clock::time_point edgeTime = Clock::now();
                line.setDsr(true);
                handled.acquire();
                if (commandRead == Clock::time_point{}) {
                    ++missed;
                } else {
                    microseconds.push_back(elapsed(edgeTime, commandRead));
                    handOverMicroseconds.push_back(elapsed(edgeTime, handlerEntry));
                }
                line.setDsr(false);
                handled.acquire();
                std::this_thread::sleep_for(pause);
            }
            QMetaObject::invokeMethod(&guiLoop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        guiLoop.exec();
        lightBarrier.join();
    }

    state.counters["clock_running"] = window.clock().isActive() ? 1 : 0;
    state.counters["commands"] = static_cast<double>(microseconds.size());
    state.counters["missed"] = missed;
    state.counters["median_us"] = percentile(microseconds, 0.5);
    state.counters["p99_us"] = percentile(microseconds, 0.99);
    // The part of it until the barrier's handler began: hand-over and GUI delay.
    state.counters["handover_p99_us"] = percentile(handOverMicroseconds, 0.99);
    state.counters["max_us"] =
        microseconds.empty() ? 0.0 : *std::max_element(microseconds.begin(), microseconds.end());
}

BENCHMARK(BM_DsrEdgeToCommandTickRead)
    ->ArgName("pause_us")
    ->Arg(0)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
