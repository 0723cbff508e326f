// Corrections of an open race on the real widgets: a time corrected and a status lifted
// from the protocol's pop-up menu, the race results' context menu and the race menu each
// leave a protocol line and a row of the race file's record (read with sqlite3) and
// change the race results window; a hand edit of a stop time changes no result and the
// results window says so in a line of its own.
#include "app/TimedRaceWindow.h"
#include "features/race/CorrectionCommands.h"
#include "features/results/ResultsFeature.h"
#include "protocol/ProtocolPane.h"
#include "race/CorrectionDialog.h"
#include "race/OpenRace.h"
#include "race/output/RaceResultsView.h"
#include "support/IndependentReader.h"
#include "support/ModalDialogDriver.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QTreeView>
#include <functional>

namespace {

// The longest wait for a new ranking. The waits end as soon as their condition holds, so a
// generous limit costs time in a failing test alone.
constexpr int rankingMs = 10'000;

// Starts each test with an open race in which numbers 7 and 3 have a time in the first run, and
// adds helpers that read the results window, the race file and the protocol and that click through
// context menus.
class RaceCorrectionWindowTest : public TimedRaceWindow {
protected:
    explicit RaceCorrectionWindowTest(int runCount = 1) : TimedRaceWindow(runCount) {
        // Puts the results module under the file name libkronalt-race-results.so into the fake
        // platform's directory, before a test asks for the results window.
        QFile::link(QStringLiteral(KRONALT_RACE_RESULTS_MODULE),
                    fake.location.directory.filePath(QStringLiteral("libkronalt-race-results.so")));
        // The times are in milliseconds: 59'870 is shown as "59,87" and 61'050 as "1.01,05", so
        // number 7 leads number 3 until a test corrects a time.
        timeRun(7, 59'870);
        timeRun(3, 61'050);
    }

    // Opens the results with Ctrl+E, as an operator would. The main window is made active first,
    // since the shortcut belongs to it and another window may have the focus. Returns null when
    // there is no results view, which the callers assert against.
    QWidget* showRaceResults() {
        QApplication::setActiveWindow(window.get());
        QTest::keyClick(window.get(), Qt::Key_E, Qt::ControlModifier);
        RaceResultsView* view = window->feature<ResultsFeature>()->raceResults();
        return view ? view->widget() : nullptr;
    }

    // Needs the results view to exist, so a test calls showRaceResults() before anything that
    // reads a cell.
    QTreeView& tree() const {
        return *window->feature<ResultsFeature>()->raceResults()->widget()->findChild<QTreeView*>();
    }

    // The results window's cell of the participant's row in the column so headed.
    QModelIndex cellOf(int number, const QString& heading) const {
        // The columns are found by their headings, because they differ between a race of one run
        // and a race of two. The categories are the top level of the model and the participants
        // are their children.
        const QAbstractItemModel& model = *tree().model();
        // A heading that is not found leaves -1, and the model then gives an invalid index for the
        // cell.
        int column = -1;
        int numberColumn = -1;
        for (int c = 0; c < model.columnCount(); ++c) {
            const QString text = model.headerData(c, Qt::Horizontal).toString();
            column = text == heading ? c : column;
            numberColumn = text == QStringLiteral("Nr.") ? c : numberColumn;
        }
        for (int category = 0; category < model.rowCount(); ++category) {
            const QModelIndex parent = model.index(category, 0);
            for (int row = 0; row < model.rowCount(parent); ++row) {
                if (model.index(row, numberColumn, parent).data().toString().toInt() == number)
                    return model.index(row, column, parent);
            }
        }
        // An invalid index has no data, so cell() answers with an empty text for an unknown number
        // or heading instead of failing.
        return {};
    }

    QString cell(int number, const QString& heading) const {
        return cellOf(number, heading).data().toString();
    }

    // The window ranks on a worker once per burst: waits until the cell says it.
    void expectCell(int number, const QString& heading,
                    const std::function<bool(const QString&)>& says, const char* what) const {
        // The cell is looked up afresh on each try, because a new ranking can move the participant
        // to another row. qWaitFor keeps the event loop running, which lets the worker's result
        // reach the model.
        EXPECT_TRUE(QTest::qWaitFor([&] { return says(cell(number, heading)); }, rankingMs))
            << what << ": Nr. " << number << " " << heading.toStdString() << " is \""
            << cell(number, heading).toStdString() << "\"";
    }

    // Reads the file while the window still has the race open; the read-only mode keeps the check
    // from changing what it checks.
    QString sql(const QString& statement) const {
        return RunIndependentReader(QStringLiteral("sqlite3"),
                                    {QStringLiteral("-readonly"), racePath(), statement})
            .trimmed();
    }

    // The highest sequence is the newest entry. It comes back as kind, number, run, time and
    // protocol line joined by "|", with an empty field where an entry has no time.
    QString lastRecordRow() const {
        return sql(QStringLiteral("SELECT kind, start_number, race_run, time_text, line FROM "
                                  "timing_event ORDER BY sequence DESC LIMIT 1"));
    }

    // Needs a protocol with at least one line, which the runs timed in the constructor provide.
    QString lastProtocolLine() const { return window->protocol().lines().constLast(); }

    // The protocol's pop-up menu opened with the right mouse button on the line that holds
    // `text`, its item clicked.
    void clickInPaneMenu(const QString& text, QAction* item) {
        QPlainTextEdit& pane = *window->ui().Memo1;
        // indexOf compares whole lines, so the text has to be the complete line and not a part of
        // it. Its position also serves as the block number in the pane, one block for each
        // protocol line.
        const qsizetype line = window->protocol().lines().indexOf(text);
        ASSERT_GE(line, 0) << text.toStdString();
        // cursorRect() answers in the coordinates of the viewport, so the event has to go to the
        // viewport and not to the pane.
        const QPoint place =
            pane.cursorRect(QTextCursor(pane.document()->findBlockByNumber(int(line)))).center();
        clickInContextMenu(*pane.viewport(), place, item->objectName());
    }

    // The race results' context menu opened on the participant's cell, its item clicked.
    void clickInResultsMenu(int number, const QString& heading, const char* item) {
        // The heading matters beyond finding a place to click: the column pointed at can decide
        // which run the correction is for.
        const QModelIndex index = cellOf(number, heading);
        ASSERT_TRUE(index.isValid());
        clickInContextMenu(*tree().viewport(), tree().visualRect(index).center(),
                           QString::fromLatin1(item));
    }

    // Sends the event a right click would cause and clicks the item with the given object name.
    // The item may open a modal dialog, so its handler must be registered before this is called.
    static void clickInContextMenu(QWidget& widget, const QPoint& place, const QString& item) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, place, widget.mapToGlobal(place));
        QApplication::sendEvent(&widget, &event);
        // sendEvent() returns after the event is handled, so the menu has to be open by now
        // without holding up its caller.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no context menu";
        QAction* action = menu->findChild<QAction*>(item);
        ASSERT_NE(action, nullptr) << item.toStdString();
        // A click on a disabled item does nothing, so the dialog would never come and its checks
        // would silently be left out.
        ASSERT_TRUE(action->isVisible() && action->isEnabled()) << item.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }

    // OK in the dialog, which stays open with the German problem when there is one.
    static void clickOk(CorrectionDialog& dialog, const QString& problem) {
        // An empty problem means the entry is accepted and the dialog closes. The label then
        // counts as invisible together with its dialog, which is why its text is taken as empty.
        dialog.buttons()->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(dialog.problemLabel()->isVisible() ? dialog.problemLabel()->text() : QString(),
                  problem);
        EXPECT_EQ(dialog.isVisible(), !problem.isEmpty());
    }
};

TEST_F(RaceCorrectionWindowTest, ATimeCorrectedLeavesALineAndARowAndChangesTheResults) {
    ASSERT_NE(showRaceResults(), nullptr);
    expectCell(
        3, QStringLiteral("Zeit"), [](const QString& t) { return t == u"1.01,05"; }, "timed");
    // The way to the dialog is kept as a function, so the menu opens inside the loop, after the
    // dialog's handler is registered. The cases share one race, and the second builds on the
    // first.
    const struct {
        const char* from;
        std::function<void()> open;
        int number;
        const char* oldTime;
        const char* typed;
        const char* newTime;
    } cases[] = {
        {"the protocol's pop-up menu at the stop line",
         [this] {
             // When this runs, the stop line is the one line with 59,87. The correction line that
             // repeats the old time is written afterwards.
             clickInPaneMenu(window->protocol().lines().filter(QStringLiteral("59,87")).value(0),
                             window->feature<RaceFeature>()->corrections().correctTimeItem());
         },
         7, "59,87", "0:58,87", "58,87"},
        {"the race results' context menu",
         [this] { clickInResultsMenu(3, QStringLiteral("Zeit"), "correctTime"); }, 3, "1.01,05",
         "58,5", "58,5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        whenModalShows<CorrectionDialog>([&](CorrectionDialog& dialog) {
            EXPECT_EQ(dialog.numberBox()->value(), c.number);
            EXPECT_EQ(dialog.runBox()->currentData().toInt(), 1);
            EXPECT_EQ(dialog.outcomeLabel()->text(), QString::fromUtf8(c.oldTime));
            // One dialog goes through three answers. The unreadable time is reported although the
            // reason is missing too; with a good time the reason is asked for, and with both the
            // dialog closes.
            dialog.timeField()->setText(QStringLiteral("58,8x"));
            clickOk(dialog, QStringLiteral("„58,8x“ ist keine Zeit. Bitte so eingeben, wie das "
                                           "Protokoll Zeiten schreibt: 45,13 (Sekunden), 1.05,43 "
                                           "(Minuten.Sekunden) oder 1:02.03,00 "
                                           "(Stunden:Minuten.Sekunden)."));
            dialog.timeField()->setText(QString::fromUtf8(c.typed));
            clickOk(dialog, QStringLiteral("Bitte einen Grund für die Korrektur angeben."));
            dialog.reasonField()->setText(QStringLiteral("Zielfoto"));
            clickOk(dialog, {});
        });
        c.open();
        // The new time is written in the protocol's own form: "0:58,87" typed becomes "58,87",
        // while "58,5" stays as it is, with one decimal.
        const QString line = QStringLiteral("     Korrektur : Nr. %1, 1. Durchgang, alt %2, neu "
                                            "%3, Grund: Zielfoto")
                                 .arg(c.number)
                                 .arg(QString::fromUtf8(c.oldTime), QString::fromUtf8(c.newTime));
        EXPECT_EQ(lastProtocolLine(), line);
        // The record keeps the protocol line word for word, with its leading blanks, so the file
        // and the protocol can be matched.
        EXPECT_EQ(lastRecordRow(), QStringLiteral("correction|%1|1|%2|%3")
                                       .arg(c.number)
                                       .arg(QString::fromUtf8(c.newTime), line));
        expectCell(
            c.number, QStringLiteral("Zeit"),
            [&](const QString& t) { return t == QString::fromUtf8(c.newTime); }, "corrected");
    }
    // Number 3 was second with 1.01,05 and now leads with 58,5 against 58,87, so the corrected
    // times decide the ranks as well as the cells.
    expectCell(
        3, QStringLiteral("Rang"), [](const QString& t) { return t == u"1."; },
        "ranked by the corrected times");
}

TEST_F(RaceCorrectionWindowTest, AStatusLiftedLeavesALineAndARowAndLeavesTheStatusTable) {
    ASSERT_NE(showRaceResults(), nullptr);
    RaceFeature& race = *window->feature<RaceFeature>();
    // Each case sets its own status and lifts it again, which allows number 3 to appear twice:
    // once with a reason (DSQ) and once without (DNF).
    const struct {
        const char* from;
        std::function<void()> open;
        StatusEntry status;
    } cases[] = {
        {"the race results' context menu",
         [this] { clickInResultsMenu(3, QStringLiteral("Name"), "liftStatus"); },
         {3, 1, RunStatus::Dsq, QStringLiteral("Tor 5")}},
        {"the race menu, for the number in the run entry",
         [this, &race] {
             // The race menu has no line or cell to point at, so the number in the run entry
             // chooses the participant.
             window->ui().seStartN->setValue(7);
             race.menu().liftStatus->trigger();
         },
         {7, 1, RunStatus::Dns, {}}},
        {"the protocol's pop-up menu at the status line",
         [this, &race] {
             // DNF is set in this last case alone, so the first line that contains it is the
             // status line just written.
             clickInPaneMenu(window->protocol().lines().filter(QStringLiteral("DNF")).value(0),
                             race.corrections().liftStatusItem());
         },
         {3, 1, RunStatus::Dnf, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        const QString status = RunStatusText(c.status.status);
        race.commands().setStatus(c.status);
        // Waits for the status to appear before a menu is opened on the results, and so that its
        // later disappearance means something.
        expectCell(
            c.status.startNumber, QStringLiteral("Status"),
            [&](const QString& t) { return t.contains(status); }, "set");
        // Exactly one row is expected, which also shows that the status of the case before is
        // gone.
        EXPECT_EQ(sql(QStringLiteral("SELECT start_number, run, status FROM status")),
                  QStringLiteral("%1|1|%2").arg(c.status.startNumber).arg(status));
        whenModalShows<CorrectionDialog>([&](CorrectionDialog& dialog) {
            EXPECT_EQ(dialog.numberBox()->value(), c.status.startNumber);
            EXPECT_TRUE(dialog.outcomeLabel()->text().contains(status));
            // Lifting a status asks for no time, so the dialog shares its reason field with the
            // time correction but hides the time.
            EXPECT_FALSE(dialog.timeField()->isVisible());
            clickOk(dialog, QStringLiteral("Bitte einen Grund angeben, warum der Status "
                                           "aufgehoben wird."));
            dialog.reasonField()->setText(QStringLiteral("Protest angenommen"));
            clickOk(dialog, {});
        });
        c.open();
        const QString line = QStringLiteral("     Status aufgehoben : Nr. %1, 1. Durchgang, %2, "
                                            "Grund: Protest angenommen")
                                 .arg(c.status.startNumber)
                                 .arg(status);
        EXPECT_EQ(lastProtocolLine(), line);
        // The time field is empty, hence the two bars after the run. The lifting is kept in the
        // record although the status itself leaves its table.
        EXPECT_EQ(lastRecordRow(),
                  QStringLiteral("status_lifted|%1|1||%2").arg(c.status.startNumber).arg(line));
        EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM status")), QStringLiteral("0"));
        expectCell(
            c.status.startNumber, QStringLiteral("Status"),
            [&](const QString& t) { return !t.contains(status); }, "lifted");
    }
}

// A race of two runs in which number 7 has both times and number 3 the first one. The base
// constructor times the first run before this one switches to the second.
class TwoRunCorrectionWindowTest : public RaceCorrectionWindowTest {
protected:
    TwoRunCorrectionWindowTest() : RaceCorrectionWindowTest(2) {
        // Has to come before timeRun(), because a time is booked to the run that is chosen at that
        // moment.
        window->feature<RaceFeature>()->menu().secondRun->trigger();
        timeRun(7, 58'000);
    }
};

// Pointed at in the column of the second run, the correction is for that run: the first
// stays, the sum follows.
TEST_F(TwoRunCorrectionWindowTest, TheColumnOfARunChoosesTheRunCorrected) {
    ASSERT_NE(showRaceResults(), nullptr);
    // 59,87 and 58,00 add up to 117,87 seconds, written as "1.57,87".
    expectCell(
        7, QStringLiteral("Gesamt"), [](const QString& t) { return t == u"1.57,87"; }, "two runs");
    whenModalShows<CorrectionDialog>([](CorrectionDialog& dialog) {
        EXPECT_EQ(dialog.numberBox()->value(), 7);
        // The box carries the number of the run as its data, so 2 is the second run and not a list
        // index.
        EXPECT_EQ(dialog.runBox()->currentData().toInt(), 2);
        EXPECT_EQ(dialog.outcomeLabel()->text(), QStringLiteral("58,00"));
        dialog.timeField()->setText(QStringLiteral("57,50"));
        dialog.reasonField()->setText(QStringLiteral("Zielfoto"));
        clickOk(dialog, {});
    });
    clickInResultsMenu(7, QStringLiteral("2. Durchgang"), "correctTime");
    EXPECT_EQ(lastRecordRow(), QStringLiteral("correction|7|2|57,50|     Korrektur : Nr. 7, 2. "
                                              "Durchgang, alt 58,00, neu 57,50, Grund: Zielfoto"));
    expectCell(
        7, QStringLiteral("2. Durchgang"), [](const QString& t) { return t == u"57,50"; },
        "corrected");
    // Needs no wait of its own: the corrected second run is already shown, so the new ranking is
    // in the model.
    EXPECT_EQ(cell(7, QStringLiteral("1. Durchgang")), QStringLiteral("59,87"));
    // 59,87 and 57,50 make 117,37 seconds, half a second less than before.
    expectCell(
        7, QStringLiteral("Gesamt"), [](const QString& t) { return t == u"1.57,37"; }, "summed");
}

// The stop time of Nr. 7 edited in the pane's text as an operator types: the results
// stay, and the notice stands in the results window, whether it was open then or not.
TEST_F(RaceCorrectionWindowTest, AHandEditOfAStopTimeChangesNoResultAndTheWindowSaysSo) {
    QPlainTextEdit& pane = *window->ui().Memo1;
    // Types at the end of the line, after erasing its last character when asked to.
    const auto typeInPane = [&](int line, bool eraseLast, const QString& text) {
        // The cursor is a copy, so moving it changes nothing in the pane until it is set there.
        // The text then goes in as key events, the way a hand edit arrives, and not by a call that
        // replaces it.
        QTextCursor caret(pane.document()->findBlockByNumber(line));
        caret.movePosition(QTextCursor::EndOfBlock);
        pane.setTextCursor(caret);
        pane.setFocus();
        if (eraseLast)
            QTest::keyClick(&pane, Qt::Key_Backspace);
        QTest::keyClicks(&pane, text);
    };
    const int stopLine = int(
        window->protocol().lines().indexOf(window->protocol().lines().filter("59,87").value(0)));
    // One past the last line, so the remark is typed below the protocol and touches no line of a
    // run.
    const int remarkLine = int(window->protocol().lines().size());

    QWidget* results = showRaceResults();
    ASSERT_NE(results, nullptr);
    QLabel* notice = results->findChild<QLabel*>(QStringLiteral("handEditNotice"));
    ASSERT_NE(notice, nullptr);
    expectCell(
        7, QStringLiteral("Zeit"), [](const QString& t) { return t == u"59,87"; }, "timed");
    typeInPane(remarkLine, false, QStringLiteral("Nebel am Ziel"));
    EXPECT_TRUE(notice->isHidden()) << "a remark is no line of the race";

    // Set up before the edit so the signal cannot be missed. The signal is given by name because
    // the model is known here just as a QAbstractItemModel.
    QSignalSpy ranked(tree().model(), SIGNAL(ranked()));
    typeInPane(stopLine, true, QStringLiteral("9"));
    EXPECT_TRUE(window->protocol().lines().at(stopLine).endsWith(u"59,89"));
    // Without waiting for a new ranking, the unchanged cell below could simply be one that has not
    // been refreshed yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ranked.count() > 0; }, rankingMs));
    EXPECT_EQ(cell(7, QStringLiteral("Zeit")), QStringLiteral("59,87"));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().contains(QStringLiteral("ändern die Ergebnisse des Rennens nicht")));
    // The second edit turns 59,89 into 59,88. It must neither bring up a dialog nor add a second
    // notice label.
    typeInPane(stopLine, true, QStringLiteral("8"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "nothing stops the timing";
    EXPECT_EQ(results->findChildren<QLabel*>(QStringLiteral("handEditNotice")).size(), 1);

    // The race opened again: a new window, told at once.
    window->feature<RaceFeature>()->menu().closeRace->trigger();
    ASSERT_TRUE(window->feature<RaceFeature>()->commands().openRace(racePath()));
    // Closing the race also ended its results window, so the one opened next starts anew and
    // cannot have kept the notice from before.
    ASSERT_EQ(window->feature<ResultsFeature>()->raceResults(), nullptr);
    QWidget* again = showRaceResults();
    ASSERT_NE(again, nullptr);
    // Checked without a wait: the notice has to be there when the window opens, though no edit was
    // made since the race was opened again.
    EXPECT_TRUE(again->findChild<QLabel*>(QStringLiteral("handEditNotice"))->isVisible());
}

// Outside a race nothing is offered: the items are hidden in the protocol's pop-up menu
// and disabled in the race menu, and a hand edit reaches no window of the race.
TEST_F(RaceCorrectionWindowTest, OutsideARaceTheCorrectionsAreNotOffered) {
    RaceFeature& race = *window->feature<RaceFeature>();
    // Checked while the race is open, so that the hidden items further down are known to be the
    // effect of closing it.
    for (QAction* item :
         {race.corrections().correctTimeItem(), race.corrections().liftStatusItem()})
        EXPECT_TRUE(item->isVisible() && item->isEnabled());
    race.menu().closeRace->trigger();
    for (QAction* item : {race.corrections().correctTimeItem(), race.corrections().liftStatusItem(),
                          race.menu().correctTime, race.menu().liftStatus})
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    EXPECT_FALSE(race.corrections().correctTimeItem()->isVisible());
    EXPECT_FALSE(race.corrections().liftStatusItem()->isVisible());

    // Asked anyway (by a window that missed the race's end), they ask nothing.
    bool asked = false;
    // If a dialog did open, its own event loop would run this timer, which notes the dialog and
    // closes it, so the test fails instead of hanging.
    QTimer::singleShot(0, [&asked] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            asked = true;
            ModalDialogDriver::closeModal(modal);
        }
    });
    race.corrections().askToCorrectTime(RunOfRace{7, 1}, *window);
    race.corrections().askToLiftStatus(RunOfRace{7, 1}, *window);
    // The same request by the way the results window takes, through the window's race interface
    // instead of the feature.
    window->race().askToCorrectTime(7, 1, window.get());
    // Runs the timer now if no dialog did, while the flag it refers to still exists.
    QCoreApplication::processEvents();
    EXPECT_FALSE(asked);
}

} // namespace
