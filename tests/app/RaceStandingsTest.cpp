// An open race on the audience display and the live page: the last finisher's place in
// its category on the board, the page's results grouped by the start list's categories;
// closing the race takes both away again.
#include "app/TFormMain.h"
#include "app/TimeRunByKeys.h"
#include "display/Scoreboard.h"
#include "features/livepage/LivePageFeature.h"
#include "features/race/RaceCommands.h"
#include "features/race/RaceFeature.h"
#include "features/results/ResultsFeature.h"
#include "features/scoreboard/ScoreboardFeature.h"
#include "live/LiveFeed.h"
#include "protocol/ProtocolFeed.h"
#include "race/RaceFile.h"
#include "race/output/RaceResultsView.h"
#include "results/ResultsWindow.h"
#include "support/FakePlatform.h"
#include "web/LiveWebServer.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Stands in for the web server: keeps what the program hands it.
class RecordingLiveServer final : public LiveWebServer {
public:
    explicit RecordingLiveServer(std::optional<LiveUpdate>& last) : last_(last) {}

    QString listen(const QString&, int port) override {
        port_ = std::max(port, 0);
        return {};
    }
    int port() const override { return port_; }
    QUrl pageUrl() const override { return {}; }
    void publish(const LiveUpdate& update) override { last_ = update; }
    int connectionCount() const override { return 0; }
    QWidget* addressWindow(QWidget* parent) override {
        if (!window_)
            window_ = std::make_unique<QWidget>(parent, Qt::Window);
        return window_.get();
    }

private:
    std::optional<LiveUpdate>& last_;
    int port_ = 0;
    std::unique_ptr<QWidget> window_;
};

Participant participant(int number, const char* surname, const char* firstName,
                        const char* category) {
    return Participant{number, QString::fromUtf8(surname),  QString::fromUtf8(firstName),
                       {},     QString::fromUtf8(category), std::nullopt};
}

class RaceStandingsTest : public ::testing::Test {
protected:
    RaceStandingsTest() {
        fake.wallClock.value = QDateTime(QDate(2027, 1, 17), QTime(10, 0, 0));
        fake.ticks.value = 1'000'000;
        window = std::make_unique<TFormMain>(fake.platform());
        window->feature<LivePageFeature>()->publication().setServerFactory(
            [this](QString&) -> std::unique_ptr<LiveWebServer> {
                return std::make_unique<RecordingLiveServer>(published);
            });
        Settings withPage = window->settings();
        withPage.WebPort = 8391;
        window->applySettings(withPage);
        window->show();
        QApplication::setActiveWindow(window.get());
    }

    void openBoard() {
        QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
        ASSERT_NE(window->feature<ScoreboardFeature>()->scoreboard(), nullptr);
        QApplication::setActiveWindow(window.get());
    }

    QString makeRace() {
        const QString path = dir.filePath(QStringLiteral("kids-cup.kronalt"));
        RaceFile::create(path, Race{.name = QStringLiteral("Kids Cup"),
                                    .date = QDate(2027, 1, 17),
                                    .place = QStringLiteral("Oberjoch"),
                                    .organiser = {},
                                    .runCount = 1})
            ->replaceStartList({participant(10, "Müller", "Jörg", "Herren"),
                                participant(3, "Ünal", "Ayşe", "Damen"),
                                participant(7, "Berg", "Anna", "Damen")});
        return path;
    }

    void timeRun(int number, std::uint32_t milliseconds) {
        TimeRunByKeys(*window, fake.ticks, number, milliseconds);
    }

    QString boardFinisher() const {
        return window->feature<ScoreboardFeature>()->scoreboard()->model().finisherText();
    }

    // The live page's categories as the server's own feed builds them from the last
    // update: "name: rank number, ..." per category.
    QStringList pageCategories() const {
        if (!published)
            return {};
        LiveFeed feed;
        feed.apply(*published);
        QStringList categories;
        for (const LiveCategory& category : feed.snapshot().categories) {
            QStringList results;
            for (const LiveResult& result : category.results)
                results.append(
                    QStringLiteral("%1 #%2").arg(result.rank).arg(*result.entrant.number));
            categories.append(category.name + QStringLiteral(": ") + results.join(u", "));
        }
        return categories;
    }

    QTemporaryDir dir;
    FakePlatform fake;
    std::optional<LiveUpdate> published;
    std::unique_ptr<TFormMain> window;
};

TEST_F(RaceStandingsTest, TheBoardAndThePageShowTheCategoriesUntilTheRaceIsClosed) {
    openBoard();
    ASSERT_TRUE(window->feature<RaceFeature>()->commands().openRace(makeRace()));
    timeRun(3, 40'000);
    timeRun(10, 45'000);
    timeRun(7, 41'230);

    // Ranked on a worker; the board shows the place once it is there.
    const QString withPlace = QStringLiteral("Im Ziel: 7 Berg Anna   41,23   Rang 2 (2. in Damen)");
    EXPECT_TRUE(QTest::qWaitFor([&] { return boardFinisher() == withPlace; }, 10'000))
        << boardFinisher().toStdString();
    // The race's results, in the start list's order of the categories.
    const QStringList byCategory{QStringLiteral("Herren: 1 #10"),
                                 QStringLiteral("Damen: 1 #3, 2 #7")};
    EXPECT_TRUE(QTest::qWaitFor([&] { return pageCategories() == byCategory; }, 10'000))
        << pageCategories().join(u'|').toStdString();

    window->feature<RaceFeature>()->menu().closeRace->trigger();
    EXPECT_EQ(window->feature<RaceFeature>()->commands().session(), nullptr);
    EXPECT_EQ(boardFinisher(), QStringLiteral("Im Ziel: 7 Berg Anna   41,23   Rang 2"));
    const QStringList oneList{QStringLiteral(": 1 #3, 2 #7, 3 #10")};
    EXPECT_TRUE(QTest::qWaitFor([&] { return pageCategories() == oneList; }, 10'000))
        << pageCategories().join(u'|').toStdString();

    // Timing goes on without a race: no place comes back.
    timeRun(12, 39'000);
    window->feed().waitUntilParsed();
    EXPECT_EQ(boardFinisher(), QStringLiteral("Im Ziel: 12   39,00   Rang 1"));
}

// A board opened during the race shows the place of the finisher before it.
TEST_F(RaceStandingsTest, ABoardOpenedDuringTheRaceShowsThePlace) {
    ASSERT_TRUE(window->feature<RaceFeature>()->commands().openRace(makeRace()));
    timeRun(10, 45'000);
    timeRun(3, 40'000);
    openBoard();
    // The name as the protocol's code page keeps it.
    const QString withPlace = QStringLiteral("Im Ziel: 3 Ünal Ayse   40,00   Rang 1 (1. in Damen)");
    EXPECT_TRUE(QTest::qWaitFor([&] { return boardFinisher() == withPlace; }, 10'000))
        << boardFinisher().toStdString();
}

// The race results window belongs to the race: closing the race closes it, and Ctrl+E
// then shows the plain results list, as it does before any race.
TEST_F(RaceStandingsTest, TheRaceResultsWindowGoesWithTheRace) {
    QFile::link(QStringLiteral(KRONALT_RACE_RESULTS_MODULE),
                fake.location.directory.filePath(QStringLiteral("libkronalt-race-results.so")));
    ASSERT_TRUE(window->feature<RaceFeature>()->commands().openRace(makeRace()));
    timeRun(3, 40'000);
    QTest::keyClick(window.get(), Qt::Key_E, Qt::ControlModifier);
    ASSERT_NE(window->feature<ResultsFeature>()->raceResults(), nullptr);
    const QPointer<QWidget> raceResults =
        window->feature<ResultsFeature>()->raceResults()->widget();
    EXPECT_TRUE(raceResults->isVisible());
    EXPECT_EQ(window->feature<ResultsFeature>()->resultsWindow(), nullptr);

    QApplication::setActiveWindow(window.get());
    window->feature<RaceFeature>()->menu().closeRace->trigger();
    EXPECT_EQ(window->feature<RaceFeature>()->commands().session(), nullptr);
    EXPECT_EQ(window->feature<ResultsFeature>()->raceResults(), nullptr);
    EXPECT_TRUE(raceResults.isNull());

    QTest::keyClick(window.get(), Qt::Key_E, Qt::ControlModifier);
    ASSERT_NE(window->feature<ResultsFeature>()->resultsWindow(), nullptr);
    EXPECT_TRUE(window->feature<ResultsFeature>()->resultsWindow()->isVisible());
    EXPECT_EQ(window->feature<ResultsFeature>()->raceResults(), nullptr);

    // Opened again, the race has its results window again.
    ASSERT_TRUE(window->feature<RaceFeature>()->commands().openRace(
        dir.filePath(QStringLiteral("kids-cup.kronalt"))));
    QApplication::setActiveWindow(window.get());
    QTest::keyClick(window.get(), Qt::Key_E, Qt::ControlModifier);
    ASSERT_NE(window->feature<ResultsFeature>()->raceResults(), nullptr);
    EXPECT_TRUE(window->feature<ResultsFeature>()->raceResults()->widget()->isVisible());
}

} // namespace
