// The protocol pane at the size of a long day's timing: 50 000 lines.
#include "protocol/BackupFile.h"
#include "protocol/ProtocolBackup.h"
#include "protocol/ProtocolCommandState.h"
#include "protocol/ProtocolPane.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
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

// A backup at the pane's limits, in the shapes that cost the most: the most lines of
// typical length up to the largest size (0), the most lines, all empty (1), the
// largest size in the longest lines, the last 18 in view (2). Each must load in under
// a second: a larger backup is kept aside at start.
QByteArray backupAtTheLimit(int shape) {
    const auto filled = [](const QByteArray& line, qsizetype count) {
        return line.repeated(count);
    };
    switch (shape) {
    case 0: {
        const qsizetype length = BackupFile::largestBytes / BackupFile::mostLines - 2;
        return filled(QByteArray(length, 'x') + "\r\n", BackupFile::mostLines);
    }
    case 1:
        return QByteArray(BackupFile::mostLines, '\n');
    default:
        return filled(QByteArray(BackupFile::longestLine, 'x') + "\r\n",
                      BackupFile::largestBytes / (BackupFile::longestLine + 2));
    }
}

void BM_LoadBackupAtTheLimit(benchmark::State& state) {
    PaneFixture fixture;
    QFile file(fixture.backup.BackupFilePath());
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(backupAtTheLimit(static_cast<int>(state.range(0)))) < 0)
        state.SkipWithError("backup not written");
    file.close();
    for (auto _ : state) {
        state.PauseTiming();
        fixture.pane.setLines({});
        state.ResumeTiming();
        fixture.backup.LoadBackupProtocol();
        QCoreApplication::processEvents(); // until the pane has been painted
    }
}
BENCHMARK(BM_LoadBackupAtTheLimit)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
