// The main window and its features: each feature's items where the operator finds them,
// with their keys, and the settings told to every feature through the one notice.
#include "app/TFormMain.h"
#include "comms/DeadTimeLock.h"
#include "features/broker/BrokerFeature.h"
#include "features/exports/ExportsFeature.h"
#include "features/livepage/LivePageFeature.h"
#include "features/race/RaceFeature.h"
#include "features/results/ResultsFeature.h"
#include "features/scoreboard/ScoreboardFeature.h"
#include "features/tones/TonesFeature.h"
#include "protocol/ProtocolFeed.h"
#include "results/ResultsListModel.h"
#include "results/ResultsWindow.h"
#include "support/FakePlatform.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds a fresh main window on a fake platform for each test, shows it and makes it the active
// one. The tests then look a feature up by its type through the window's feature<T>() and check
// its actions, its windows and its state from there. Popup items, keys and settings are read from
// the window itself, so the checks cover how the features are joined to it. The last test runs the
// whole path: a key opens the results window, a start and a stop feed the protocol, and the
// results model ends with one row.
class FeatureSeam : public ::testing::Test {
protected:
    FeatureSeam() : window(fake.platform()) {
        window.show();
        // Qt matches window shortcuts only in the active window, so without this the Ctrl+E test
        // would open nothing.
        QApplication::setActiveWindow(&window);
    }

    // Must stay declared before the window: members are built in this order and destroyed in
    // reverse, so the platform is there for the window's whole life.
    FakePlatform fake;
    TFormMain window;
};

} // namespace

TEST_F(FeatureSeam, EveryFeatureIsMadeOnceAndNothingOfItsModuleIsLoaded) {
    EXPECT_NE(window.feature<ExportsFeature>(), nullptr);
    EXPECT_NE(window.feature<RaceFeature>(), nullptr);
    EXPECT_NE(window.feature<ResultsFeature>(), nullptr);
    EXPECT_NE(window.feature<ScoreboardFeature>(), nullptr);
    EXPECT_NE(window.feature<LivePageFeature>(), nullptr);
    EXPECT_NE(window.feature<TonesFeature>(), nullptr);
    EXPECT_NE(window.feature<BrokerFeature>(), nullptr);
    // Made at first use, not at start.
    EXPECT_EQ(window.feature<ResultsFeature>()->resultsWindow(), nullptr);
    EXPECT_EQ(window.feature<ScoreboardFeature>()->scoreboard(), nullptr);
    EXPECT_EQ(window.feature<LivePageFeature>()->publication().server(), nullptr);
    EXPECT_EQ(window.feature<BrokerFeature>()->link(), nullptr);
    EXPECT_FALSE(window.feature<BrokerFeature>()->statusLine()->isVisible());
}

TEST_F(FeatureSeam, TheFeaturesItemsStandBelowTheProtocolsOwnWithTheirKeys) {
    // Separators are written as "-", so one comparison holds the captions, their order and their
    // grouping. actions() returns hidden items too, which is why the list does not depend on an
    // open race.
    QStringList captions;
    for (const QAction* item : window.ui().PopupMenuProtokol->actions())
        captions.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(captions,
              QStringList({"Alles markieren", "Ausschneiden", "Kopieren", "-",
                           "Datei in MS Word konvertieren", "Datei in MS Excel konvertieren", "-",
                           "Zeit korrigieren …", "Status aufheben …", "Ergebnisliste",
                           "Anzeigetafel", "Live-Seite"}));
    // The race's corrections are there only while a race is open.
    for (const QAction* item : window.ui().PopupMenuProtokol->actions()) {
        if (item->objectName() == u"correctTime" || item->objectName() == u"liftStatus") {
            EXPECT_FALSE(item->isVisible()) << item->text().toStdString();
        }
    }
    const struct {
        QAction* item;
        QKeySequence key;
    } keys[] = {
        {window.feature<ResultsFeature>()->showAction(), QKeySequence(Qt::CTRL | Qt::Key_E)},
        {window.feature<ScoreboardFeature>()->showAction(), QKeySequence(Qt::CTRL | Qt::Key_T)},
        {window.feature<LivePageFeature>()->showAction(), QKeySequence(Qt::CTRL | Qt::Key_L)},
    };
    for (const auto& each : keys) {
        EXPECT_EQ(each.item->shortcut(), each.key) << each.item->text().toStdString();
        // An action that sits only in a popup menu gets no shortcut from the window; it has to be
        // among the window's own actions as well.
        EXPECT_TRUE(window.actions().contains(each.item)) << "the key works anywhere in the window";
    }
    EXPECT_FALSE(window.feature<LivePageFeature>()->showAction()->isEnabled())
        << "nothing to show until the page is served";
    const QPushButton* race = window.findChild<QPushButton*>(QStringLiteral("raceButton"));
    // Stops the test here, as the lines below dereference the button.
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->text(), QStringLiteral("Rennen"));
    EXPECT_EQ(race->geometry(), QRect(470, 4, 90, 26));
}

TEST_F(FeatureSeam, CtrlEShowsTheResultsListThatFollowsTheProtocolsReadings) {
    QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
    ResultsWindow* results = window.feature<ResultsFeature>()->resultsWindow();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->isVisible());
    // The very same action object is shared with the main window, so its key and its enabled state
    // cannot differ between the two.
    EXPECT_TRUE(results->actions().contains(window.ui().mStart)) << "START works in front";

    // Starts from a copy of the current settings, so the notice changes the dead time alone.
    Settings changed = window.settings();
    changed.deadTimeMs = 700;
    window.applySettings(changed);
    EXPECT_EQ(window.deadTimeLock().deadTime(), 700) << "the window follows the one notice too";

    window.ui().mStart->trigger();
    window.ui().mStop->trigger();
    // The order of the waits matters: first the feed finishes parsing, then the model finishes
    // reading. Counting rows earlier could miss the run.
    window.feed().waitUntilParsed();
    results->model().waitUntilRead();
    EXPECT_EQ(results->model().rowCount(), 1);
}
