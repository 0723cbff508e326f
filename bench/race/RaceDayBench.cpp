// A protocol line's cost on the GUI thread on race day: the real main window with a race
// of 2 000 participants in ten categories and two runs open (the first run and most of the
// second in its record), the race results window, the Anzeigetafel, the live page and the
// broker (a real mosquitto on the loopback) all on. The last participants of the second
// run are timed by the window's commands, a command every SPACING milliseconds, so the
// workers (the protocol's reading, the race's ranking, the page's server) finish between
// commands as they would between a race's real commands. Counted: the GUI thread's CPU
// time over the whole script, the deliveries of the workers included, per line written;
// the same script without a race and with everything off gives the base.
//
//   bench_race_day [RUNS [SPACING]]   both scripts, the figures as name=value
#include "app/KronaltApplication.h"
#include "app/TFormMain.h"
#include "broker/BrokerTestSupport.h"
#include "broker/MosquittoBroker.h"
#include "controls/TBitBtnWithColor.h"
#include "features/livepage/LivePageFeature.h"
#include "features/livepage/LivePublication.h"
#include "features/race/RaceCommands.h"
#include "features/race/RaceFeature.h"
#include "features/results/ResultsFeature.h"
#include "features/scoreboard/ScoreboardFeature.h"
#include "protocol/ProtocolPane.h"
#include "protocol/format/ProtocolLines.h"
#include "protocol/format/TimeText.h"
#include "race/RaceFile.h"
#include "race/RaceRecord.h"
#include "support/FakePlatform.h"
#include "web/LiveWebServer.h"

#include <QEventLoop>
#include <QDir>
#include <QFile>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace {

constexpr int participants = 2'000;
constexpr int categories = 10;
const QString keyPath = QStringLiteral("\\Software\\Kronalt");

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

[[noreturn]] void fail(const QString& why) {
    throw std::runtime_error(why.toStdString());
}

// Sleeps in the event loop: a loop of processEvents with a time would poll, and its CPU
// time would be counted as the program's.
void runEventsFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

std::vector<Participant> startList() {
    std::vector<Participant> list;
    for (int number = 1; number <= participants; ++number)
        list.push_back(Participant{number, QStringLiteral("Läufer %1").arg(number),
                                   QStringLiteral("Max"), QStringLiteral("SC Tal"),
                                   QStringLiteral("Klasse %1").arg(number % categories), 1990});
    return list;
}

// The first run whole and the second run up to `timedLater`, exclusive: what the race's
// record holds before the script times the rest.
QStringList recordedLines(int timedLater) {
    QStringList lines;
    std::uint32_t spread = 12'345;
    for (int raceRun = 1; raceRun <= 2; ++raceRun) {
        lines << ProtocolLines::RaceRunLine(raceRun) << QString();
        const int last = raceRun == 1 ? participants : timedLater - 1;
        for (int number = 1; number <= last; ++number) {
            const QString mark = ProtocolLines::Mark(false);
            spread = spread * 1'103'515'245U + 12'345U;
            const auto time = std::int32_t(60'000 + spread % 30'000);
            lines << ProtocolLines::NumberLine(number, QStringLiteral("Läufer %1 Max").arg(number))
                  << ProtocolLines::StartLine(mark, ProtocolLines::TimeOfDay(QTime(10, 0)))
                  << ProtocolLines::StopLine(mark, TimeToText(time, 2)) << QString();
        }
    }
    return lines;
}

// Made where a commit costs nothing, then copied to the disk the race runs on.
QString raceFileOnDisk(const QTemporaryDir& folder, int timedLater) {
    QTemporaryDir fast(QStringLiteral("/dev/shm/kronalt-bench-XXXXXX"));
    const QString made = fast.isValid() ? fast.filePath(QStringLiteral("rennen.kronalt"))
                                        : folder.filePath(QStringLiteral("rennen.kronalt"));
    {
        std::unique_ptr<RaceFile> file = RaceFile::create(
            made, Race{QStringLiteral("Vereinsmeisterschaft"), QDate(2027, 1, 17),
                       QStringLiteral("Oberwald"), QStringLiteral("SC Tal"), 2});
        file->replaceStartList(startList());
        for (const TimingEvent& event : RecordOfLines(recordedLines(timedLater)))
            file->appendTimingEvent(event);
    }
    const QString onDisk = folder.filePath(QStringLiteral("rennen.kronalt"));
    if (made != onDisk && !QFile::copy(made, onDisk))
        fail(QStringLiteral("the race file could not be copied"));
    return onDisk;
}

struct Figures {
    int lines = 0;
    double cpuMs = 0;
};

class RaceDay {
public:
    RaceDay(bool everythingOn, const QString& brokerUrl) {
        fake_.ticks.value = 5'000'000;
        if (everythingOn) {
            fake_.registry.setValue(keyPath, RegistryValue::string(QStringLiteral("MqttBroker"),
                                                                   brokerUrl));
            LinkBrokerModule(fake_.location.directory.path());
            QFile::link(QStringLiteral(KRONALT_RACE_RESULTS_MODULE),
                        fake_.location.directory.filePath(
                            QStringLiteral("libkronalt-race-results.so")));
        }
        window_ = std::make_unique<TFormMain>(fake_.platform());
        window_->feature<LivePageFeature>()->publication().setServerFactory(
            [this](QString&) { return CreateLiveWebServer(fake_.ticks); });
        window_->show();
        QApplication::setActiveWindow(window_.get());
        if (!everythingOn)
            return;
        Settings settings = window_->settings();
        settings.WebPort = freePort();
        window_->applySettings(settings);
    }

    void openRace(const QString& path) {
        if (!window_->feature<RaceFeature>()->commands().openRace(path))
            fail(QStringLiteral("the race did not open"));
        window_->feature<RaceFeature>()->menu().secondRun->trigger();
        QTest::keyClick(window_.get(), Qt::Key_E, Qt::ControlModifier);
        if (window_->feature<ResultsFeature>()->raceResults() == nullptr)
            fail(QStringLiteral("no race results window"));
        QApplication::setActiveWindow(window_.get());
        QTest::keyClick(window_.get(), Qt::Key_T, Qt::ControlModifier);
        if (window_->feature<ScoreboardFeature>()->scoreboard() == nullptr)
            fail(QStringLiteral("no Anzeigetafel"));
        QApplication::setActiveWindow(window_.get());
        runEventsFor(3'000); // everything read and ranked once
    }

    double idleCpuMs(int milliseconds) {
        const double before = threadCpuMs();
        runEventsFor(milliseconds);
        return threadCpuMs() - before;
    }

    Figures time(int firstNumber, int runs, int spacingMs) {
        const int linesBefore = int(window_->protocol().lines().size());
        const double before = threadCpuMs();
        for (int number = firstNumber; number < firstNumber + runs; ++number) {
            window_->ui().seStartN->setValue(number);
            command(window_->ui().bSTART, spacingMs);
            fake_.ticks.advance(60'000 + std::uint32_t(number % 97) * 10);
            command(window_->ui().bSTOP, spacingMs);
            command(window_->ui().bRESET, spacingMs);
        }
        return {int(window_->protocol().lines().size()) - linesBefore, threadCpuMs() - before};
    }

private:
    static void command(TBitBtnWithColor* button, int spacingMs) {
        if (!button->isEnabled())
            fail(QStringLiteral("%1 is not enabled").arg(button->text()));
        QTest::mouseClick(button, Qt::LeftButton);
        runEventsFor(spacingMs);
    }

    FakePlatform fake_;
    std::unique_ptr<TFormMain> window_;
};

} // namespace

int main(int argc, char* argv[]) {
    KronaltApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int runs = arguments.size() > 1 ? arguments[1].toInt() : 40;
    const int spacingMs = arguments.size() > 2 ? arguments[2].toInt() : 150;
    const int firstTimed = participants - runs + 1;
    try {
        MosquittoBroker broker;
        if (!broker.start())
            fail(QStringLiteral("no mosquitto: %1").arg(broker.failure()));
        QTemporaryDir folder(QDir::currentPath() + QStringLiteral("/race-day-XXXXXX"));
        const QString racePath = raceFileOnDisk(folder, firstTimed);

        Figures base;
        {
            RaceDay plain(false, {});
            std::printf("idle_cpu_ms_per_s=%.1f\n", plain.idleCpuMs(1000));
            base = plain.time(firstTimed, runs, spacingMs);
            std::printf("idle_cpu_ms_per_s_after=%.1f\n", plain.idleCpuMs(1000));
        }
        Figures race;
        {
            RaceDay day(true, broker.url(QStringLiteral("vereinsmeisterschaft")));
            day.openRace(racePath);
            race = day.time(firstTimed, runs, spacingMs);
        }
        if (base.lines < 3 * runs || race.lines < 3 * runs)
            fail(QStringLiteral("the scripts wrote %1 and %2 lines").arg(base.lines).arg(race.lines));
        std::printf("runs=%d\nlines=%d\nlines_without_race=%d\nspacing_ms=%d\n", runs,
                    race.lines, base.lines, spacingMs);
        std::printf("gui_cpu_ms_per_line_without_race=%.2f\n", base.cpuMs / base.lines);
        std::printf("gui_cpu_ms_per_line_race_everything_on=%.2f\n", race.cpuMs / race.lines);
        std::printf("gui_cpu_ms_per_line_added_by_the_race=%.2f\n",
                    race.cpuMs / race.lines - base.cpuMs / base.lines);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "FAIL %s\n", error.what());
        return 1;
    }
    return 0;
}
