// The race file ahead of the backup after a kill, the protocol brought up to date from
// the race file at the race's next opening: the lines the kill took from the backup come
// back into the pane and the backup, as the program wrote them, and not into the record a
// second time; a protocol that does not end with the race's lines stays as it is, with a
// quiet line below it.
#include "app/TFormMain.h"
#include "app/TimeRunByKeys.h"
#include "features/race/RaceCommands.h"
#include "features/race/RaceFeature.h"
#include "protocol/ProtocolBackup.h"
#include "protocol/ProtocolFeed.h"
#include "protocol/ProtocolPane.h"
#include "protocol/format/ProtocolFile.h"
#include "race/RaceFile.h"
#include "support/FakePlatform.h"
#include "support/IndependentReader.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class RaceCatchUpWindowTest : public ::testing::Test {
protected:
    // The day so far: a training run without the race, the race opened, two runs timed in
    // it, the program ended regularly, its backup whole.
    RaceCatchUpWindowTest() {
        fake.wallClock.value = QDateTime(QDate(2027, 1, 17), QTime(10, 0, 0));
        fake.ticks.value = 1'000'000;
        RaceFile::create(racePath(), Race{.name = QStringLiteral("Vereinsmeisterschaft"),
                                          .date = QDate(2027, 1, 17),
                                          .place = {},
                                          .organiser = {},
                                          .runCount = 1})
            ->replaceStartList({participant(3, "Müller", "Jörg"), participant(7, "Berg", "Anna")});
        auto window = startWindow();
        timeRun(*window, 1, 48'150);
        EXPECT_TRUE(window->feature<RaceFeature>()->commands().openRace(racePath()));
        timeRun(*window, 7, 59'870);
        timeRun(*window, 3, 61'050);
        window.reset();
        wholeBackup = ProtocolFileLines(backupPath());
        raceLines = RaceRecordLines(racePath());
    }

    static Participant participant(int number, const char* surname, const char* firstName) {
        return Participant{number, QString::fromUtf8(surname), QString::fromUtf8(firstName),
                           {},     QStringLiteral("Herren"),   std::nullopt};
    }

    std::unique_ptr<TFormMain> startWindow() {
        auto window = std::make_unique<TFormMain>(fake.platform());
        window->show();
        QApplication::setActiveWindow(window.get());
        return window;
    }

    void timeRun(TFormMain& window, int number, std::uint32_t milliseconds) {
        TimeRunByKeys(window, fake.ticks, number, milliseconds);
    }

    // The next start opens the race as the operator does; the lines the feed tells its
    // readers meanwhile (the broker's outbox, the live page) are counted.
    std::unique_ptr<TFormMain> startAndOpenRace(int* linesTold) {
        auto window = startWindow();
        QObject::connect(&window->feed(), &ProtocolFeed::lineWritten,
                         [linesTold] { ++*linesTold; });
        EXPECT_TRUE(window->feature<RaceFeature>()->commands().openRace(racePath()));
        window->backup().WaitForBackup();
        return window;
    }

    QString racePath() const { return dir.filePath(QStringLiteral("meisterschaft.kronalt")); }
    QString backupPath() const {
        return fake.location.directory.path() + QStringLiteral("/Kronalt-Sicherungsdatei.txt");
    }

    QTemporaryDir dir;
    FakePlatform fake;
    QStringList wholeBackup;
    QStringList raceLines;
};

// A kill leaves the backup without the last lines its writer had not yet written: one
// event's (RESET's empty line), three events' (START's number and start lines, STOPP's,
// RESET's), or none.
TEST_F(RaceCatchUpWindowTest, TheLinesAKillTookFromTheBackupComeBackAtTheNextOpening) {
    ASSERT_EQ(raceLines.size(), 8);
    ASSERT_EQ(wholeBackup, QStringList(wholeBackup.first(4)) + raceLines);
    for (const qsizetype taken : {1, 4, 0}) {
        SCOPED_TRACE(taken);
        ProtocolFile::write(backupPath(), wholeBackup.first(wholeBackup.size() - taken));
        int linesTold = 0;
        const auto window = startAndOpenRace(&linesTold);
        EXPECT_EQ(window->protocol().lines(), wholeBackup);
        EXPECT_EQ(ProtocolFileLines(backupPath()), wholeBackup);
        EXPECT_EQ(RaceRecordLines(racePath()), raceLines);
        EXPECT_EQ(linesTold, 0);
        EXPECT_TRUE(window->feature<RaceFeature>()->protocolNoteLine()->isHidden());
    }
}

// The race goes on after the lines came back: the record and the protocol go on together.
TEST_F(RaceCatchUpWindowTest, TimingGoesOnAfterTheLinesCameBack) {
    ProtocolFile::write(backupPath(), wholeBackup.first(wholeBackup.size() - 4));
    int linesTold = 0;
    auto window = startAndOpenRace(&linesTold);
    timeRun(*window, 7, 58'020);
    // RESET's empty line reaches the backup with the next write, here the shutdown's.
    window.reset();
    const QStringList record = RaceRecordLines(racePath());
    EXPECT_EQ(record.size(), raceLines.size() + 4);
    EXPECT_EQ(ProtocolFileLines(backupPath()), QStringList(wholeBackup.first(4)) + record);
}

// Another protocol opened, or a new one started and timed in without the race: it stays
// as it is, a quiet line says why it lacks the race, and the race's next line ends that.
TEST_F(RaceCatchUpWindowTest, AProtocolThatIsNotTheRacesStaysAsItIs) {
    const QStringList other = wholeBackup.first(4) + QStringList{QStringLiteral("Wind von vorn")};
    ProtocolFile::write(backupPath(), other);
    int linesTold = 0;
    const auto window = startAndOpenRace(&linesTold);
    EXPECT_EQ(window->protocol().lines(), other);
    EXPECT_EQ(ProtocolFileLines(backupPath()), other);
    EXPECT_EQ(RaceRecordLines(racePath()), raceLines);
    const QLabel* note = window->feature<RaceFeature>()->protocolNoteLine();
    EXPECT_FALSE(note->isHidden());
    EXPECT_TRUE(note->text().contains(QStringLiteral("Renndatei")));
    timeRun(*window, 7, 58'020);
    EXPECT_TRUE(note->isHidden());
}

// A race file of an older Kronalt, opened while no window reads the protocol: its record
// is filled from the protocol as it stands in the pane, the same lines the catch-up holds
// the record against.
TEST_F(RaceCatchUpWindowTest, AnOlderRaceFileTakesTheProtocolAsItStands) {
    const QString older = dir.filePath(QStringLiteral("aelter.kronalt"));
    RaceFile::create(older, Race{.name = QStringLiteral("Alt"),
                                 .date = QDate(2026, 1, 17),
                                 .place = {},
                                 .organiser = {},
                                 .runCount = 1});
    RunIndependentReader(
        QStringLiteral("sqlite3"),
        {older, QStringLiteral("DROP TABLE timing_event; PRAGMA user_version = 1;")});
    const auto window = startWindow();
    EXPECT_TRUE(window->feature<RaceFeature>()->commands().openRace(older));
    EXPECT_EQ(RaceRecordLines(older), wholeBackup);
    EXPECT_TRUE(window->feature<RaceFeature>()->protocolNoteLine()->isHidden());
}

} // namespace
