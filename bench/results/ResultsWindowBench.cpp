// What the results list costs the main window while it is shown, on a 50 000-line
// protocol: the GUI thread's time for one protocol line and the event loop's next pass,
// which is where a run command's key or the clock's next tick waits. Argument 0 is the
// main window without the list, for comparison.
#include "app/TFormMain.h"
#include "features/results/ResultsFeature.h"
#include "protocol/ProtocolFeed.h"
#include "protocol/ProtocolPane.h"
#include "results/ResultsWindow.h"
#include "support/FakePlatform.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int protocolLines = 50'000;

// Runs of six lines each, as the run commands write them.
QStringList longDay() {
    QStringList lines;
    for (int run = 1; lines.size() < protocolLines; ++run) {
        const QString time = QStringLiteral("%1.%2,%3")
                                 .arg(1 + run % 9)
                                 .arg(run % 60, 2, 10, QLatin1Char('0'))
                                 .arg(run % 100, 2, 10, QLatin1Char('0'));
        lines << QStringLiteral("     Nr. : %1 Läufer %1").arg(run)
              << QStringLiteral("A  Start : 00:00.00,00  10:00.00")
              << QStringLiteral("A  Split :       30,00   1.    0,00")
              << QStringLiteral("A  Stopp :%1   2.   30,00").arg(time, 12) << QString();
    }
    return lines;
}

void BM_ProtocolLineWithResultsShown(benchmark::State& state) {
    FakePlatform fake;
    TFormMain window(fake.platform());
    window.protocol().setLines(longDay());
    window.show();
    const bool listShown = state.range(0) != 0;
    if (listShown)
        window.feature<ResultsFeature>()->showAction()->trigger();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.protocol().AddProtocolLine(QStringLiteral("A  Split :       30,00   1.    0,00"));
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (listShown) {
            window.feed().waitUntilParsed();
            window.feature<ResultsFeature>()->resultsWindow()->model().waitUntilRead();
        }
        state.ResumeTiming();
    }
    if (listShown)
        state.counters["rows"] =
            window.feature<ResultsFeature>()->resultsWindow()->model().rowCount();
}
BENCHMARK(BM_ProtocolLineWithResultsShown)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// From the line to the list that shows it: the reading and the ranking, wherever they run.
void BM_ResultsListUpToDate(benchmark::State& state) {
    FakePlatform fake;
    TFormMain window(fake.platform());
    window.protocol().setLines(longDay());
    window.show();
    window.feature<ResultsFeature>()->showAction()->trigger();
    ResultsListModel& model = window.feature<ResultsFeature>()->resultsWindow()->model();
    for (auto _ : state) {
        window.protocol().AddProtocolLine(QStringLiteral("A  Split :       30,00   1.    0,00"));
        QCoreApplication::processEvents();
        window.feed().waitUntilParsed();
        model.waitUntilRead();
    }
}
BENCHMARK(BM_ResultsListUpToDate)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
