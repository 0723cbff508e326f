// A results board on a second PC shows what the timing PC publishes.
#include "app/ResultsBoard.h"

#include "app/TFormMain.h"
#include "broker/BoardFeed.h"
#include "broker/BrokerSubscription.h"
#include "broker/BrokerTestSupport.h"
#include "broker/MosquittoBroker.h"
#include "controls/TBitBtnWithColor.h"
#include "display/ScoreboardWindow.h"
#include "features/race/RaceCommands.h"
#include "features/race/RaceFeature.h"
#include "live/LiveJson.h"
#include "live/LiveSnapshot.h"
#include "protocol/ProtocolPane.h"
#include "protocol/format/ParsedProtocol.h"
#include "race/RaceFile.h"
#include "support/FakePlatform.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The registry key under which the tests store the broker's address for the timing PC.
const QString keyPath = QStringLiteral("\\Software\\Kronalt");

// Joins all columns, so the number of columns is compared as well: six cells give five bars, and
// the status column of an open race adds a sixth.
QStringList tableRows(const QAbstractItemModel& model) {
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells.append(model.index(row, column).data().toString());
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// The timing PC's own results, in the board's columns.
QStringList expectedRows(const QStringList& protocol) {
    QStringList rows;
    // The expectation is built from the protocol text, not read from the broker, so a snapshot
    // lost or stale on the way shows up as a difference. An empty clock will do, because just the
    // results are used.
    const LiveSnapshot snapshot =
        BuildLiveSnapshot(LiveClock{}, *ParseProtocol(SnapshotOfLines(protocol)));
    for (const LiveCategory& category : snapshot.categories) {
        // The board's rank has its point, so it is added to the number here. An entrant without a
        // number gives an empty cell instead of a 0.
        for (const LiveResult& result : category.results)
            rows.append(QStringList{category.name, QString::number(result.rank) + u'.',
                                    result.entrant.number ? QString::number(*result.entrant.number)
                                                          : QString(),
                                    result.entrant.name, result.time, result.behind}
                            .join(u'|'));
    }
    return rows;
}

// Sets up a timing PC and a broker for each test. The main window is not built in the fixture,
// because the broker's address and the module link must be in the fake platform first; each test
// does that and then creates it.
class ResultsBoardTest : public ::testing::Test {
protected:
    static std::unique_ptr<BrokerSubscription> subscribe(const BrokerSubscriptionSetup& setup) {
        return CreateBrokerSubscription(setup);
    }
    // The fixed session id can serve all the tests, since googletest builds a new fixture, and
    // with it a new broker, for each of them.
    static BrokerSubscriptionSetup boardSetup(const QString& url) {
        return {.address = url,
                .caFile = {},
                .sessionId = QStringLiteral("tafel-ziel"),
                .secrets = nullptr,
                .statusChanged = {},
                .lineArrived = {},
                .snapshotArrived = {}};
    }

    // Works the main window with mouse and keyboard as an operator would. The run takes no real
    // time: the fake counter is moved between START and STOP, so 65'430 ms becomes 1.05,43.
    void timeRun(int number, const QString& name, std::uint32_t milliseconds) {
        const MainWindowUi& ui = timing->ui();
        QTest::mouseClick(ui.seStartN, Qt::LeftButton);
        // Selecting everything first makes the typed number replace the old one; otherwise its
        // digits would be added to what RESET left there. The name field is treated the same way.
        QTest::keyClick(ui.seStartN, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(ui.seStartN, QString::number(number));
        QTest::mouseClick(ui.editStartN, Qt::LeftButton);
        QTest::keyClick(ui.editStartN, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(ui.editStartN, name);
        QTest::mouseClick(ui.bSTART, Qt::LeftButton);
        fake.ticks.advance(milliseconds);
        QTest::mouseClick(ui.bSTOP, Qt::LeftButton);
        QTest::mouseClick(ui.bRESET, Qt::LeftButton);
    }

    // Members are destroyed in reverse order, so the window goes first, while the platform it was
    // built on and the broker still exist. Keep it declared last.
    MosquittoBroker broker;
    FakePlatform fake;
    FakeTickCounter boardTicks;
    std::unique_ptr<TFormMain> timing;
};

TEST_F(ResultsBoardTest, ShowsTheSameResultsAndProtocolAsTheTimingPcAndGivesNoCommand) {
    ASSERT_TRUE(broker.start()) << broker.failure().toStdString();
    const QString url = broker.url(QStringLiteral("vereinsrennen"));
    // Both the address and the module link come before the window, which gets the platform in its
    // constructor.
    fake.registry.setValue(keyPath, RegistryValue::string(QStringLiteral("MqttBroker"), url));
    LinkBrokerModule(fake.location.directory.path());
    timing = std::make_unique<TFormMain>(fake.platform());
    timing->show();
    timeRun(7, QStringLiteral("Anna Berger"), 65'430);

    // Started after the first run: the broker hands it the newest snapshot at once.
    ResultsBoard board(subscribe, boardSetup(url), boardTicks);
    board.show();
    // The first run's row has to be there before the next run is timed, otherwise this would not
    // show that a late board receives what was published before it.
    ASSERT_TRUE(Eventually([&] { return board.results().rowCount() == 1; }));
    EXPECT_EQ(board.status().text(),
              QStringLiteral("MQTT: Broker 127.0.0.1:%1 erreicht").arg(broker.port()));

    timeRun(3, QStringLiteral("Ben Kurz"), 61'200);
    timeRun(12, QStringLiteral("Cleo Lang"), 70'010);
    // Read after both runs, so the expected table is fixed while the board is still catching up.
    const QStringList protocol = timing->protocol().lines();
    ASSERT_TRUE(Eventually([&] { return tableRows(board.results()) == expectedRows(protocol); }))
        << tableRows(board.results()).join(u'\n').toStdString();
    // Guards the comparison above, which two equally empty tables would pass.
    EXPECT_EQ(board.results().rowCount(), 3);
    // The lines written while the board was there, each once.
    const QStringList tail = protocol.mid(protocol.size() - board.feed().lines().size());
    EXPECT_EQ(board.feed().lines(), tail);
    // Without a lower bound an empty feed would pass, as its tail is empty too.
    EXPECT_GE(board.feed().lines().size(), 6);
    EXPECT_EQ(board.protocol().toPlainText(), tail.join(u'\n'));
    EXPECT_TRUE(board.protocol().isReadOnly());

    // Its audience display names the last finisher; the board has nothing to press.
    QTest::keyClick(&board, Qt::Key_T, Qt::ControlModifier);
    ASSERT_NE(board.scoreboard(), nullptr);
    EXPECT_TRUE(board.scoreboard()->isVisible());
    EXPECT_TRUE(board.scoreboardModel().finisherText().contains(u"Cleo Lang"))
        << board.scoreboardModel().finisherText().toStdString();
    EXPECT_TRUE(board.findChildren<QPushButton*>().isEmpty());
    // The scoreboard's action is the only one; a second would be a way to give a command.
    ASSERT_EQ(board.actions().size(), 1);
    EXPECT_EQ(board.actions().front()->text(), u"Anzeigetafel");
    EXPECT_TRUE(board.findChildren<QLineEdit*>().isEmpty());
}

// The running time counts on the board from the snapshot of START, by the board's
// own clock.
TEST_F(ResultsBoardTest, TheAudienceDisplayCountsOnFromTheSnapshotOfTheStart) {
    ASSERT_TRUE(broker.start()) << broker.failure().toStdString();
    const QString url = broker.url(QStringLiteral("vereinsrennen"));
    fake.registry.setValue(keyPath, RegistryValue::string(QStringLiteral("MqttBroker"), url));
    LinkBrokerModule(fake.location.directory.path());
    timing = std::make_unique<TFormMain>(fake.platform());
    ResultsBoard board(subscribe, boardSetup(url), boardTicks);
    // START waits for the connection, so the running snapshot reaches a board that is already
    // listening.
    ASSERT_TRUE(Eventually([&] { return board.status().text().endsWith(u"erreicht"); }));
    QTest::mouseClick(timing->ui().bSTART, Qt::LeftButton);
    ASSERT_TRUE(
        Eventually([&] { return board.feed().snapshot().clock.state == LiveRunState::Running; }));
    // The count at arrival is taken as it is and not assumed to be 0; the test is about the growth
    // from there.
    const std::int32_t atArrival = board.scoreboardModel().milliseconds();
    // Only the board's counter moves. The timing PC's ticks stand still, so the 2'500 ms can come
    // from nowhere but the board's own clock.
    boardTicks.advance(2'500);
    ASSERT_TRUE(
        Eventually([&] { return board.scoreboardModel().milliseconds() == atArrival + 2'500; }));
}

// While a race is open the board shows the race's results by the start list's categories,
// as the live page does; closing the race makes them one list again.
TEST_F(ResultsBoardTest, ShowsTheResultsByCategoryWhileARaceIsOpen) {
    ASSERT_TRUE(broker.start()) << broker.failure().toStdString();
    const QString url = broker.url(QStringLiteral("vereinsrennen"));
    fake.registry.setValue(keyPath, RegistryValue::string(QStringLiteral("MqttBroker"), url));
    LinkBrokerModule(fake.location.directory.path());
    QTemporaryDir dir;
    const QString race = dir.filePath(QStringLiteral("kids-cup.kronalt"));
    const auto entrant = [](int number, const char* surname, const char* category) {
        return Participant{number, QString::fromUtf8(surname),  {},
                           {},     QString::fromUtf8(category), std::nullopt};
    };
    // The start list puts 7 and 12 in one category and 3 in another, so the middle time of the
    // three leads a category of its own.
    RaceFile::create(race, Race{.name = QStringLiteral("Kids Cup"),
                                .date = QDate(2027, 1, 17),
                                .place = {},
                                .organiser = {},
                                .runCount = 1})
        ->replaceStartList({entrant(7, "Berger", "Damen"), entrant(3, "Kurz", "Herren"),
                            entrant(12, "Lang", "Damen")});
    timing = std::make_unique<TFormMain>(fake.platform());
    timing->show();
    // The race is open before the first run, so the runs below are timed as part of it.
    ASSERT_TRUE(timing->feature<RaceFeature>()->commands().openRace(race));
    ResultsBoard board(subscribe, boardSetup(url), boardTicks);
    board.show();

    // The slowest is timed first and the fastest last, so a table in the order of timing would not
    // pass.
    timeRun(7, QStringLiteral("Berger"), 65'430);
    timeRun(3, QStringLiteral("Kurz"), 61'200);
    timeRun(12, QStringLiteral("Lang"), 60'010);
    // As the race's results name and rank them, with a column for the status.
    const QStringList byCategory{QStringLiteral("Damen|1.|12|Lang|1.00,01||"),
                                 QStringLiteral("Damen|2.|7|Berger|1.05,43|+5,42|"),
                                 QStringLiteral("Herren|1.|3|Kurz|1.01,20||")};
    ASSERT_TRUE(Eventually([&] { return tableRows(board.results()) == byCategory; }))
        << tableRows(board.results()).join(u'\n').toStdString();

    timing->feature<RaceFeature>()->menu().closeRace->trigger();
    // Confirms that the race is really closed before the board is expected to change.
    ASSERT_EQ(timing->feature<RaceFeature>()->commands().session(), nullptr);
    // The same three times in one ranking: Kurz is now second, 61,20 - 60,01 = 1,19 behind. The
    // category is empty and the status column is gone, so each row has one bar fewer.
    const QStringList oneList{QStringLiteral("|1.|12|Lang|1.00,01|"),
                              QStringLiteral("|2.|3|Kurz|1.01,20|+1,19"),
                              QStringLiteral("|3.|7|Berger|1.05,43|+5,42")};
    ASSERT_TRUE(Eventually([&] { return tableRows(board.results()) == oneList; }))
        << tableRows(board.results()).join(u'\n').toStdString();
}

// takeLine tells by its result whether the message added a line. Both a repeat of the newest
// number and an older one are refused, so messages delivered again do no harm.
TEST(BoardFeed, TakesEachLineOnceByItsNumber) {
    BoardFeed feed;
    const auto line = [](LiveSequence seq, const char* text) {
        return ProtocolLineMessage(seq, QString::fromUtf8(text));
    };
    EXPECT_TRUE(feed.takeLine(line(1, "a")));
    EXPECT_TRUE(feed.takeLine(line(2, "b")));
    EXPECT_FALSE(feed.takeLine(line(2, "b")));
    EXPECT_FALSE(feed.takeLine(line(1, "a")));
    EXPECT_TRUE(feed.takeLine(line(3, "c")));
    // The number 4 would be next in turn, but a snapshot is not a protocol line. Text that is no
    // JSON is refused in the same way, with false.
    EXPECT_FALSE(feed.takeLine("{\"type\":\"snapshot\",\"seq\":4}"));
    EXPECT_FALSE(feed.takeLine("kein JSON"));
    // The refused messages have left nothing behind, and the order is that of the numbers.
    EXPECT_EQ(feed.lines(), (QStringList{"a", "b", "c"}));
}

} // namespace
