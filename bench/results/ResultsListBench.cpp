// The results list of a long day, a 50 000-line protocol written by the run model:
// reading and ranking it into the table the window shows, and writing that table as
// PDF and as CSV.
#include "results/ResultsPrint.h"
#include "settings/Settings.h"
#include "support/RankedResults.h"
#include "timing/RunModel.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int protocolLines = 50'000;
constexpr int resolution = 2;

// Runs with three splits each and times spread over ten minutes, until the protocol
// has `count` lines.
QStringList protocol(int count) {
    Settings settings;
    settings.Acc = resolution;
    RunModel model(settings);
    QStringList lines;
    std::uint32_t start = 0;
    std::uint32_t spread = 12'345;
    for (int run = 1; lines.size() < count; ++run) {
        spread = spread * 1'103'515'245U + 12'345U;
        const std::uint32_t time = 600'000 + spread % 600'000;
        lines +=
            model.start(start, RunEntry{run, QStringLiteral("Läuferin %1").arg(run), QTime(10, 0),
                                        !lines.isEmpty() && !lines.last().isEmpty()});
        for (std::uint32_t split = 1; split <= 3; ++split)
            lines += model.split(start + time * split / 4);
        lines += model.stop(start + time);
        lines += model.reset();
        start += 2'000'000;
    }
    lines.resize(count);
    return lines;
}

void BM_ReadProtocolRuns(benchmark::State& state) {
    const QStringList lines = protocol(protocolLines);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadProtocolRuns(lines));
}
BENCHMARK(BM_ReadProtocolRuns)->Unit(benchmark::kMillisecond);

// What the window does on every change: read, rank, and turn the runs into texts.
void BM_RankProtocol(benchmark::State& state) {
    const QStringList lines = protocol(protocolLines);
    for (auto _ : state)
        benchmark::DoNotOptimize(RankedResultsTable(lines));
    state.counters["runs"] = static_cast<double>(RankedResultsTable(lines).rows.size());
}
BENCHMARK(BM_RankProtocol)->Unit(benchmark::kMillisecond);

void BM_WriteResultsPdf(benchmark::State& state) {
    const ResultsTable table = RankedResultsTable(protocol(protocolLines));
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Ergebnisliste.pdf"));
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteResultsPdf(path, table, QStringLiteral("Tageswertung")));
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(BM_WriteResultsPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteResultsCsv(benchmark::State& state) {
    const ResultsTable table = RankedResultsTable(protocol(protocolLines));
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Ergebnisliste.csv"));
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteResultsCsvFile(path, table, CsvStyle::German));
}
BENCHMARK(BM_WriteResultsCsv)->Unit(benchmark::kMillisecond);

} // namespace
