// The protocol pane at the size of a long day's timing: 50 000 lines.
#include "protocol/ProtocolBackup.h"
#include "protocol/ProtocolCommandState.h"
#include "protocol/ProtocolPane.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <benchmark/benchmark.h>

namespace {

constexpr int protocolLines = 50'000;

QStringList protocol(int count) {
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("H  %1  Zwischenzeit 1.05,43  Runde %2  0.12,07  Läufer „Ä“ €")
                         .arg(i % 1000, 4)
                         .arg(i % 20));
    return lines;
}

// A shown pane with its commands, as the main window builds it.
struct PaneFixture {
    PaneFixture() {
        QFont font(QStringLiteral("Courier New"));
        font.setPixelSize(13);
        Memo1->setFont(font);
        Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
        Memo1->resize(500, 300);
        window.show();
    }

    template <typename T> T* control() { return new T(&window); }

    QTemporaryDir folder;
    QWidget window;
    QPlainTextEdit* Memo1 = control<QPlainTextEdit>();
    ProtocolPane pane{*Memo1};
    ProtocolBackup backup{pane, folder.path() + QLatin1Char('/')};
    ProtocolCommandState commands{pane,
                                  {.sbCLS = control<QToolButton>(),
                                   .sbSave = control<QToolButton>(),
                                   .Selectall1 = control<QAction>(),
                                   .CopytoClipboard1 = control<QAction>(),
                                   .exportexcel1 = control<QAction>(),
                                   .bExcel = control<QToolButton>(),
                                   .exporttoWord1 = control<QAction>(),
                                   .bWord = control<QToolButton>()}};
};

void BM_AddProtocolLine(benchmark::State& state) {
    PaneFixture fixture;
    fixture.pane.setLines(protocol(protocolLines));
    const QString line = QStringLiteral("H     17  Stopp        1.05,43");
    for (auto _ : state)
        fixture.pane.AddProtocolLine(line);
}
BENCHMARK(BM_AddProtocolLine)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_SaveBackupProtocol(benchmark::State& state) {
    PaneFixture fixture;
    fixture.pane.setLines(protocol(protocolLines));
    for (auto _ : state)
        fixture.backup.SaveBackupProtocol();
}
BENCHMARK(BM_SaveBackupProtocol)->Unit(benchmark::kMillisecond);

void BM_LoadBackupProtocol(benchmark::State& state) {
    PaneFixture fixture;
    fixture.pane.setLines(protocol(protocolLines));
    fixture.backup.SaveBackupProtocol();
    // At start-up the pane is empty when the backup is loaded.
    for (auto _ : state) {
        state.PauseTiming();
        fixture.Memo1->clear();
        state.ResumeTiming();
        fixture.backup.LoadBackupProtocol();
    }
}
BENCHMARK(BM_LoadBackupProtocol)->Unit(benchmark::kMillisecond);

} // namespace
