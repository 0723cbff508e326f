// Cost of one time text at hundredths, the form the recovery dialog writes
// every 10 ms and every protocol line writes once or twice.
#include "protocol/format/TimeText.h"

#include <benchmark/benchmark.h>

namespace {

void BM_TimeToText(benchmark::State& state) {
    const auto milliseconds = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        QString text = TimeToText(milliseconds, 2);
        benchmark::DoNotOptimize(text);
    }
}
// Under a second, minutes, hours, and the longest text (99:59.59,99).
BENCHMARK(BM_TimeToText)->Arg(999)->Arg(65430)->Arg(3723040)->Arg(359999999);

} // namespace
