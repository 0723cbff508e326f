// How long a DSR edge takes to reach the OnDSR handler: from the line change in
// the fake device through the real event thread and the hand-over to the GUI
// thread, which sits idle in its event loop as it does between runs.
#include "comms/TComPort.h"
#include "support/FakeSerialPorts.h"

#include <QEventLoop>
#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <semaphore>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int edgeCount = 10'000;

double percentile(std::vector<double> values, double fraction) {
    const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank),
                     values.end());
    return values[rank];
}

void BM_DsrEdgeToOnDSR(benchmark::State& state) {
    FakeSerialPorts serial;
    FakeSerialLine& line = serial.addPort(1);
    TComPort port(serial);
    port.setEvents(TEvent::evDSR);

    std::atomic<Clock::rep> edgeTime{0};
    std::binary_semaphore handled(0);
    std::vector<double> microseconds;
    microseconds.reserve(edgeCount);
    port.OnDSR = [&](QObject*) {
        const Clock::duration latency(Clock::now().time_since_epoch().count() - edgeTime.load());
        microseconds.push_back(std::chrono::duration<double, std::micro>(latency).count());
        handled.release();
    };
    port.Open();

    for (auto _ : state) {
        microseconds.clear();
        QEventLoop guiLoop;
        // The light barrier: the next edge only after the previous one was handled.
        std::thread barrier([&] {
            for (int edge = 0; edge < edgeCount; ++edge) {
                edgeTime = Clock::now().time_since_epoch().count();
                line.setDsr(edge % 2 == 0);
                handled.acquire();
            }
            QMetaObject::invokeMethod(&guiLoop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        guiLoop.exec();
        barrier.join();
    }
    port.Close();

    state.counters["median_us"] = percentile(microseconds, 0.5);
    state.counters["p99_us"] = percentile(microseconds, 0.99);
    state.counters["max_us"] = *std::max_element(microseconds.begin(), microseconds.end());
    state.counters["edges"] = static_cast<double>(microseconds.size());
}

BENCHMARK(BM_DsrEdgeToOnDSR)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
