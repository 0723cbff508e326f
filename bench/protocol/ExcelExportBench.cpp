// Exporting a long day's protocol, 50 000 lines, to a real .xlsx workbook: the
// conversion, the built-in spreadsheet server and the file it writes on release.
#include "office/BuiltInAutomation.h"
#include "office/excel/ExcelApplicationServer.h"
#include "protocol/ExcelExport.h"
#include "support/FakePlatform.h"

#include <QObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int protocolLines = 50'000;

// Runs as the run commands write them: number, start, three splits, stop, empty line.
QStringList protocol(int count) {
    QStringList lines;
    lines.reserve(count);
    for (int run = 1; lines.size() < count; ++run) {
        lines << QStringLiteral("     Nr. : %1 Läuferin Müller").arg(run)
              << QStringLiteral("H  Start : 00:00.00,00  10:15.03")
              << QStringLiteral("A  Split :    0:41,23   1.   0:41,23")
              << QStringLiteral("A  Split :    1:22,90   2.   0:41,67")
              << QStringLiteral("A  Split :    2:03,01   3.   0:40,11")
              << QStringLiteral("H  Stopp :    2:44,58   4.   0:41,57") << QString();
    }
    lines.resize(count);
    return lines;
}

void BM_ExportProtocolToXlsx(benchmark::State& state) {
    const QStringList lines = protocol(protocolLines);
    QTemporaryDir documents;
    RecordingShell shell;
    ExcelApplicationServer server(shell, documents.path(), [](const QString&) {});
    BuiltInAutomation automation;
    server.registerWith(automation);
    QObject owner;
    for (auto _ : state)
        ExportProtocolToExcel(lines, automation, &owner);
}
BENCHMARK(BM_ExportProtocolToXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
