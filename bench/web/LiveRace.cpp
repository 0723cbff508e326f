#include "LiveRace.h"

#include "app/TFormMain.h"
#include "controls/TBitBtnWithColor.h"
#include "features/livepage/LivePageFeature.h"
#include "features/livepage/LivePublication.h"
#include "protocol/ProtocolPane.h"
#include "support/FakePlatform.h"
#include "web/LiveWebServer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSpinBox>
#include <QTcpServer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace {

// A command every few milliseconds: the server's thread and the clients get their share
// of the two cores between commands, as they would between a race's real commands.
constexpr int commandSpacingMs = 10;
// "Nr." and "Start", "Split", "Stopp", and the empty line of RESET.
constexpr int linesPerRun = 5;
constexpr int commandsPerRun = 4;

double threadCpuUs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// "VmRSS" or "VmHWM" of this process, in kB.
long statusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').front().toLong();
    }
    return -1;
}

[[noreturn]] void fail(const QString& why) {
    throw std::runtime_error(why.toStdString());
}

void runEventsFor(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents,
                                        static_cast<int>(deadline.remainingTime()));
}

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QByteArray hashOf(const QStringList& lines) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& line : lines) {
        hash.addData(line.toUtf8());
        hash.addData(QByteArrayView("\n"));
    }
    return hash.result().toHex();
}

// The client process's next line of output, waited for without blocking the server.
QString nextLineOf(QProcess& clients, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (!clients.canReadLine()) {
        if (waited.elapsed() > timeoutMs || clients.state() == QProcess::NotRunning)
            fail(QStringLiteral("the client process said nothing: %1")
                     .arg(QString::fromLocal8Bit(clients.readAllStandardError())));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return QString::fromUtf8(clients.readLine()).trimmed();
}

class Race {
public:
    explicit Race(bool pageOn, int socketClients, int pollingClients) : window_(fake_.platform()) {
        window_.show();
        LiveWebLimits limits;
        // Every client comes from the loopback: the bench lets them all in.
        limits.maxConnectionsPerAddress = socketClients + pollingClients + 16;
        window_.feature<LivePageFeature>()->publication().setServerFactory(
            [this, limits](QString&) { return CreateLiveWebServer(fake_.ticks, limits); });
        // Both races take the same way through the settings; only the port differs.
        Settings settings = window_.settings();
        settings.WebPort = pageOn ? freePort() : 0;
        settings.WebAddress = QStringLiteral("127.0.0.1");
        window_.applySettings(settings);
        if (!pageOn)
            return;
        if (!window_.feature<LivePageFeature>()->publication().server() ||
            window_.feature<LivePageFeature>()->publication().server()->port() == 0)
            fail(QStringLiteral("the live page did not start"));
        port_ = static_cast<quint16>(settings.WebPort);
    }

    quint16 port() const { return port_; }
    QStringList lines() { return window_.protocol().lines(); }

    void run(int number) {
        window_.ui().seStartN->setValue(number);
        command(window_.ui().bSTART);
        fake_.ticks.advance(30'000);
        command(window_.ui().bLAP);
        fake_.ticks.advance(30'000);
        command(window_.ui().bSTOP);
        command(window_.ui().bRESET);
    }

    // The GUI thread's CPU time of handing the page the protocol and the run as they
    // stand, the posted hand-over run: what the page adds to each burst of changes. With
    // the page off, what remains is the check that it is off.
    std::vector<double> handOverCpuUs(int count) {
        std::vector<double> cpuUs;
        for (int i = 0; i < count; ++i) {
            const double before = threadCpuUs();
            window_.feature<LivePageFeature>()->publication().changed();
            QCoreApplication::processEvents();
            cpuUs.push_back(threadCpuUs() - before);
        }
        return cpuUs;
    }

    // The GUI thread's CPU time of each command, the posted hand-over to the page included.
    const std::vector<double>& commandCpuUs() const { return cpuUs_; }

private:
    void command(TBitBtnWithColor* button) {
        if (!button->isEnabled())
            fail(QStringLiteral("%1 is not enabled").arg(button->text()));
        const double before = threadCpuUs();
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        cpuUs_.push_back(threadCpuUs() - before);
        runEventsFor(commandSpacingMs);
    }

    FakePlatform fake_;
    TFormMain window_;
    quint16 port_ = 0;
    std::vector<double> cpuUs_;
};

double percentile(std::vector<double> values, double share) {
    std::ranges::sort(values);
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

void print(const char* name, double value) {
    std::printf("%s=%.1f\n", name, value);
}

} // namespace

int RunLiveRace(bool pageOn, int runs, int socketClients, int pollingClients) {
    try {
        Race race(pageOn, socketClients, pollingClients);
        const qint64 expectedLines = static_cast<qint64>(runs) * linesPerRun;
        QProcess clients;
        if (pageOn) {
            clients.start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--clients"), QString::number(race.port()),
                           QString::number(socketClients), QString::number(pollingClients),
                           QString::number(expectedLines)});
            if (const QString answer = nextLineOf(clients, 60'000); answer != u"ready")
                fail(answer);
        }
        if (runs < 2)
            fail(QStringLiteral("at least two runs: the first is not counted"));
        for (int number = 1; number <= runs; ++number)
            race.run(number);
        QElapsedTimer afterLastCommand;
        afterLastCommand.start();

        const QStringList lines = race.lines();
        if (lines.size() != expectedLines)
            fail(QStringLiteral("the race wrote %1 lines, not %2:\n%3")
                     .arg(lines.size())
                     .arg(expectedLines)
                     .arg(lines.mid(0, 12).join(u'\n')));
        if (pageOn) {
            const QStringList done = nextLineOf(clients, 180'000).split(u' ');
            if (done.size() != 3 || done[0] != u"done")
                fail(done.join(u' '));
            if (done[1].toLatin1() != hashOf(lines))
                fail(QStringLiteral("the clients' lines are not the program's"));
            print("all_clients_done_after_last_command_ms",
                  static_cast<double>(afterLastCommand.elapsed()));
        }
        const std::vector<double> handOver = race.handOverCpuUs(2000);
        // The first run pays for first paints and fonts, with the page on or off alike.
        const std::vector<double> cpu(race.commandCpuUs().begin() + commandsPerRun,
                                      race.commandCpuUs().end());
        double total = 0;
        for (const double us : cpu)
            total += us;
        std::printf("lines=%lld\n", static_cast<long long>(expectedLines));
        print("gui_cpu_us_per_line", total / static_cast<double>(expectedLines - linesPerRun));
        print("gui_cpu_us_per_command_median", percentile(cpu, 0.5));
        print("gui_cpu_us_per_command_p99", percentile(cpu, 0.99));
        print("gui_cpu_us_per_handover_median", percentile(handOver, 0.5));
        print("gui_cpu_us_per_handover_p99", percentile(handOver, 0.99));
        print("rss_kB", static_cast<double>(statusKb("VmRSS")));
        print("peak_rss_kB", static_cast<double>(statusKb("VmHWM")));
        std::fflush(stdout);
        if (pageOn)
            clients.waitForFinished(10'000);
        return 0;
    } catch (const std::runtime_error& failure) {
        std::fprintf(stderr, "FAIL %s\n", failure.what());
        return 1;
    }
}
