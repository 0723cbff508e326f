// The live page under load on the loopback: a scripted race on the real main window
// with 300 WebSocket clients and 50 polling clients (in a process of their own), every
// client checked to get every line once and in order; the GUI thread's CPU per line and
// the process's memory, against the same race with the page off.
//
//   bench_live_page [RUNS]               both races, a table of the figures
//   bench_live_page --race on|off RUNS   one race, its figures as name=value
//   bench_live_page --clients PORT WS POLLING LINES   the client process
#include "LiveClients.h"
#include "LiveRace.h"
#include "app/KronaltApplication.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <cstdio>
#include <memory>

namespace {

constexpr int socketClients = 300;
constexpr int pollingClients = 50;
constexpr int defaultRuns = 75; // 300 commands, 375 lines

// One race in a process of its own, so that each has its own memory figures.
QMap<QString, QString> raceFigures(bool pageOn, int runs) {
    QProcess race;
    race.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    race.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--race"), pageOn ? QStringLiteral("on") : QStringLiteral("off"),
                QString::number(runs)});
    race.waitForFinished(-1);
    if (race.exitStatus() != QProcess::NormalExit || race.exitCode() != 0)
        return {};
    QMap<QString, QString> figures;
    for (const QByteArray& line : race.readAllStandardOutput().split('\n')) {
        if (const qsizetype at = line.indexOf('='); at > 0)
            figures.insert(QString::fromUtf8(line.left(at)), QString::fromUtf8(line.mid(at + 1)));
    }
    return figures;
}

int compare(int runs) {
    const QMap<QString, QString> off = raceFigures(false, runs);
    const QMap<QString, QString> on = raceFigures(true, runs);
    if (off.isEmpty() || on.isEmpty()) {
        std::fprintf(stderr, "FAIL a race did not finish (see above)\n");
        return 1;
    }
    std::printf("%d runs, %s lines (the first run not counted in the CPU figures); page on: "
                "%d WebSocket and %d polling clients, each got every line in order\n\n",
                runs, qPrintable(on.value(QStringLiteral("lines"))), socketClients, pollingClients);
    std::printf("| figure | page off | page on |\n|---|---|---|\n");
    for (const char* name :
         {"gui_cpu_us_per_line", "gui_cpu_us_per_command_median", "gui_cpu_us_per_command_p99",
          "gui_cpu_us_per_handover_median", "gui_cpu_us_per_handover_p99", "rss_kB", "peak_rss_kB",
          "all_clients_done_after_last_command_ms"}) {
        const QString key = QString::fromLatin1(name);
        std::printf("| %s | %s | %s |\n", name, qPrintable(off.value(key, QStringLiteral("–"))),
                    qPrintable(on.value(key)));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list.append(QString::fromLocal8Bit(argv[i]));
        return list;
    }();
    if (arguments.value(0) == u"--clients" && arguments.size() == 5) {
        QCoreApplication app(argc, argv);
        return RunLiveClients(static_cast<quint16>(arguments[1].toUInt()), arguments[2].toInt(),
                              arguments[3].toInt(), arguments[4].toLongLong());
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    KronaltApplication app(argc, argv);
    if (arguments.value(0) == u"--race" && arguments.size() == 3)
        return RunLiveRace(arguments[1] == u"on", arguments[2].toInt(), socketClients,
                           pollingClients);
    const int runs = arguments.isEmpty() ? defaultRuns : arguments[0].toInt();
    if (runs < 2) {
        std::fprintf(stderr, "usage: bench_live_page [RUNS]\n");
        return 2;
    }
    return compare(runs);
}
