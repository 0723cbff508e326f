// The audience display opened from the real main window: it shows what the main
// display shows after every command, by hand, by key on the board and by the light
// barrier, and after every clock tick; it names the run on course and the last
// finisher with its rank, follows the settings' colours and closes with the window.
#include "display/Scoreboard.h"

#include "app/TFDlgYesNo.h"
#include "app/TFormMain.h"
#include "comms/BarrierWindow.h"
#include "controls/TDigit.h"
#include "display/ScoreboardWindow.h"
#include "features/scoreboard/ScoreboardFeature.h"
#include "protocol/ProtocolFeed.h"
#include "protocol/format/ProtocolRuns.h"
#include "support/ModalDialogDriver.h"
#include "timing/RunController.h"
#include "timing/TimeDisplay.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// "hh:mm.ss,hh" from eight digits, cut to the digits that are shown.
template <typename Digits> QString timeText(const Digits& digits) {
    // Both displays go through this one routine, so equal strings mean equal digits and an equal
    // number of shown digits.
    QString text;
    for (std::size_t i = 0; i < 8; ++i) {
        // isVisibleTo asks whether the digit would show if its parent did, so the text can be read
        // even while the window itself is hidden. The first hidden digit ends the text.
        if (!digits[i]->isVisibleTo(digits[i]->parentWidget()))
            break;
        // The separator goes in front of digits 2, 4 and 6, where i / 2 - 1 gives 0, 1 and 2, so
        // ":", "." and ",". It comes after the visibility check, so a pair that is hidden leaves
        // no separator hanging at the end.
        if (i > 0 && i % 2 == 0)
            text += QStringLiteral(":.,")[static_cast<qsizetype>(i / 2 - 1)];
        text += QString::number(digits[i]->value());
    }
    return text;
}

// Starts each test with the main window running and the board already open. Ticks and the barrier
// line are fakes held by w, so a test decides what time it is and when an edge arrives.
class ScoreboardTest : public ::testing::Test {
protected:
    ScoreboardTest() : w(BarrierWindow::barrierSettings(0, 2, 0)) {
        w.start();
        // The shortcut must come before any test body, because board() dereferences the feature's
        // pointer without a check.
        QTest::keyClick(w.window.get(), Qt::Key_T, Qt::ControlModifier);
        // Opening the board can take the activation away. Shortcuts reach only the active window,
        // so the main window is made active again for the keys the tests send.
        QApplication::setActiveWindow(w.window.get());
    }

    // Valid only while the feature holds a board; the first test asserts that before it goes on.
    Scoreboard& board() { return *w.window->feature<ScoreboardFeature>()->scoreboard(); }
    ScoreboardWindow& boardWindow() { return board().window(); }

    QString mainShows() const {
        // The digits are copied into a plain array of eight pointers, the form timeText can index.
        const auto digits = w.window->ui().PanelTimer->digits();
        return timeText(std::array<TDigit*, 8>{digits[0], digits[1], digits[2], digits[3],
                                               digits[4], digits[5], digits[6], digits[7]});
    }
    QString boardShows() { return timeText(boardWindow().digits()); }

    // Lit and dimmed alike on both displays, digit by digit.
    void expectSameColors() {
        // All eight digits are compared, also those a lower resolution hides.
        const auto mainDigits = w.window->ui().PanelTimer->digits();
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_EQ(boardWindow().digits()[i]->colorOn(), mainDigits[i]->colorOn())
                << "digit " << i + 1;
    }

    // Setting the line alone changes nothing on the displays; the event has to be processed before
    // they are read. The assertion leaves only this helper, so after a failure the calling test
    // still runs on.
    void edge(bool on) {
        w.line().setDsr(on);
        ASSERT_TRUE(w.fake.serialPorts.processLineEvents());
    }

    BarrierWindow w;
};

// Where a step comes from: an edge on the line, a key sent to the main window, a key sent to the
// board, or a direct call of the clock's timer method.
enum class By { Barrier, Key, BoardKey, ClockTick };

struct Step {
    const char* what;
    By by;
    // The absolute value of the fake tick counter in milliseconds, not the time since the step
    // before.
    std::uint32_t tick;
    // The key, or for the barrier the DSR edge (on with any key).
    QKeyCombination key;
    // Expected on the main display, on the board and in the board's model alike.
    QString shown;
};

} // namespace

TEST_F(ScoreboardTest, OpensWithCtrlTFromThePopupMenuAsItsOwnWindow) {
    ASSERT_NE(w.window->feature<ScoreboardFeature>()->scoreboard(), nullptr);
    EXPECT_TRUE(boardWindow().isVisible());
    EXPECT_TRUE(boardWindow().isWindow());
    EXPECT_EQ(boardWindow().windowTitle(), QStringLiteral("Anzeigetafel"));
    EXPECT_TRUE(w.window->ui().PopupMenuProtokol->actions().contains(
        w.window->feature<ScoreboardFeature>()->showAction()));

    // Opened again it is the same window, brought to the front.
    ScoreboardWindow* first = &boardWindow();
    // Hidden first, so that triggering the action has to show the window again; the pointer
    // comparison then rules out a second one.
    boardWindow().hide();
    w.window->feature<ScoreboardFeature>()->showAction()->trigger();
    EXPECT_EQ(&boardWindow(), first);
    EXPECT_TRUE(boardWindow().isVisible());
}

// One table drives two complete runs through the same window, so each step starts from the state
// the previous one left.
TEST_F(ScoreboardTest, ShowsTheMainDisplaysTimeAfterEveryCommandAndTick) {
    // The runs start at ticks other than zero, so a right time can only come from a difference.
    // The second base lies after the last tick of the first run, 8,800,100, which keeps the
    // counter from going backwards.
    const std::uint32_t t = 5'000'000;
    const std::uint32_t u = 9'000'000;
    // Markers for the two edges; in a barrier step they are compared and not sent as keys.
    const QKeyCombination on = Qt::Key_1;
    const QKeyCombination off = Qt::Key_0;
    // Times are cut to hundredths, not rounded: 3,723,456 ms is 1 h 2 min 3.456 s and shows
    // 01:02.03,45, and 60,009 ms shows 00:01.00,00. SPLIT leaves the display at the last tick's
    // 01,23 although the counter is at 65,430. STOPP brings its own final time without a tick, so
    // 3,723,461 shows 03,46, and the barrier falling later does not move it.
    const std::vector<Step> steps = {
        {"barrier START", By::Barrier, t, on, "00:00.00,00"},
        // The clock may tick while the edge is handed over: the time it then shows.
        {"barrier falls", By::Barrier, t + 300, off, "00:00.00,30"},
        {"tick", By::ClockTick, t + 1234, {}, "00:00.01,23"},
        {"SPLIT by Alt+L", By::Key, t + 65'430, Qt::AltModifier | Qt::Key_L, "00:00.01,23"},
        {"tick", By::ClockTick, t + 3'723'456, {}, "01:02.03,45"},
        {"barrier STOPP", By::Barrier, t + 3'723'461, on, "01:02.03,46"},
        {"barrier falls", By::Barrier, t + 3'723'900, off, "01:02.03,46"},
        {"barrier RESET", By::Barrier, t + 3'800'000, on, "00:00.00,00"},
        {"barrier falls", By::Barrier, t + 3'800'100, off, "00:00.00,00"},
        {"START by Alt+S on the board", By::BoardKey, u, Qt::AltModifier | Qt::Key_S,
         "00:00.00,00"},
        {"tick", By::ClockTick, u + 59'990, {}, "00:00.59,99"},
        {"STOPP by Alt+P", By::Key, u + 60'009, Qt::AltModifier | Qt::Key_P, "00:01.00,00"},
        {"RESET by Del", By::Key, u + 70'000, Qt::Key_Delete, "00:00.00,00"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The counter is set before the step acts, since the command or the tick takes its time
        // from it.
        w.fake.ticks.value = step.tick;
        switch (step.by) {
        case By::Barrier:
            edge(step.key == on);
            break;
        case By::Key:
            // An earlier step may have left the board active, as START on the board does before
            // STOPP by Alt+P.
            QApplication::setActiveWindow(w.window.get());
            QTest::keyClick(w.window.get(), step.key.key(), step.key.keyboardModifiers());
            break;
        case By::BoardKey:
            QApplication::setActiveWindow(&boardWindow());
            QTest::keyClick(&boardWindow(), step.key.key(), step.key.keyboardModifiers());
            break;
        case By::ClockTick:
            w.window->run().ClockTimer();
            break;
        }
        // Whether the timer fired during the edge is left to chance, so a tick is forced here and
        // 00,30 holds either way. It is limited to a running clock, because after STOPP and RESET
        // the display has to stay as it is without help.
        if (step.by == By::Barrier && step.key == off &&
            w.window->run().model().state() == RunState::Running)
            w.window->run().ClockTimer();
        EXPECT_EQ(mainShows(), step.shown);
        EXPECT_EQ(boardShows(), step.shown);
        EXPECT_EQ(board().model().timeText(), step.shown);
        expectSameColors();
    }
}

TEST_F(ScoreboardTest, FollowsTheResolutionAndTheColoursOfTheSettings) {
    Settings changed = w.window->settings();
    changed.Acc = 1;
    changed.DigitColor = Colors::clRed;
    changed.DimDigitColor = Colors::clOlive;
    changed.WindowColor = Colors::clWhite;
    w.window->applySettings(changed);

    // The counter is set before START, so the run time is exactly the 61,234 ms added afterwards.
    w.fake.ticks.value = 100'000;
    QTest::keyClick(w.window.get(), Qt::Key_S, Qt::AltModifier);
    w.fake.ticks.value += 61'234;
    w.window->run().ClockTimer();
    // 61,234 ms is 1 min 1.234 s. With Acc at 1 the eighth digit is hidden, so only one digit
    // follows the comma.
    EXPECT_EQ(boardShows(), QStringLiteral("00:01.01,2"));
    const auto& digits = boardWindow().digits();
    EXPECT_EQ(digits[0]->colorOn(), Colors::clOlive); // a leading zero, dimmed
    // The 1 of the minutes is the first digit that is not a leading zero, so from here on the full
    // colour applies.
    EXPECT_EQ(digits[3]->colorOn(), Colors::clRed);
    // Unlit segments take the window colour and so do not stand out from the background.
    EXPECT_EQ(digits[3]->colorOff(), Colors::clWhite);
    EXPECT_EQ(boardWindow().palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(ScoreboardTest, NamesTheRunOnCourseAndTheLastFinisherWithItsRank) {
    const MainWindowUi& ui = w.window->ui();
    // Times one whole run: number and name go in before START, the counter moves on by the run
    // time, and Del resets the clock so that the next call can start again.
    const auto timeRun = [&](int number, const QString& name, std::uint32_t milliseconds) {
        ui.seStartN->setValue(number);
        ui.editStartN->setText(name);
        QTest::keyClick(w.window.get(), Qt::Key_S, Qt::AltModifier);
        // The name on course is read only after the feed has parsed the lines START wrote; without
        // the wait the check could see the older protocol.
        w.window->feed().waitUntilParsed();
        EXPECT_EQ(board().model().onCourseText(),
                  QStringLiteral("Auf der Strecke: %1 %2").arg(number).arg(name));
        w.fake.ticks.value += milliseconds;
        QTest::keyClick(w.window.get(), Qt::Key_P, Qt::AltModifier);
        // STOPP clears the line at once, so no wait is needed here.
        EXPECT_EQ(board().model().onCourseText(), QString());
        QTest::keyClick(w.window.get(), Qt::Key_Delete);
        // The callers check the finisher next, and the line depends on the parsed protocol.
        w.window->feed().waitUntilParsed();
    };
    EXPECT_EQ(board().model().finisherText(), QString());
    timeRun(3, QStringLiteral("Bert"), 50'000);
    EXPECT_EQ(board().model().finisherText(), QStringLiteral("Im Ziel: 3 Bert   50,00   Rang 1"));
    // 65,430 ms is slower than Bert's 50,000, hence rank 2. The time drops the hours and the
    // leading zero.
    timeRun(7, QStringLiteral("Anna Lüthi"), 65'430);
    EXPECT_EQ(board().model().finisherText(),
              QStringLiteral("Im Ziel: 7 Anna Lüthi   1.05,43   Rang 2"));
    // The board names the latest finisher, who here is also the fastest: 41,000 ms beats both
    // earlier runs.
    timeRun(9, QStringLiteral("Cleo"), 41'000);
    EXPECT_EQ(board().model().finisherText(), QStringLiteral("Im Ziel: 9 Cleo   41,00   Rang 1"));

    // A race file that knows the categories adds the place in the category.
    board().setCategoryRank([](const ProtocolRun& run) {
        return run.name == QStringLiteral("Cleo") ? QStringLiteral("1. in U12") : QString();
    });
    // Setting the function is enough to renew the text; no further run is needed. Its result
    // stands in brackets after the overall rank.
    EXPECT_EQ(board().model().finisherText(),
              QStringLiteral("Im Ziel: 9 Cleo   41,00   Rang 1 (1. in U12)"));

    // A protocol cleared by hand leaves nobody to name.
    w.window->ui().Memo1->clear();
    w.window->feed().waitUntilParsed();
    EXPECT_EQ(board().model().finisherText(), QString());
}

TEST_F(ScoreboardTest, FullScreenWithF11AndBack) {
    QApplication::setActiveWindow(&boardWindow());
    QTest::keyClick(&boardWindow(), Qt::Key_F11);
    EXPECT_TRUE(boardWindow().isFullScreen());
    QTest::keyClick(&boardWindow(), Qt::Key_F11);
    EXPECT_FALSE(boardWindow().isFullScreen());
    // Entered once more so that Escape has a full screen to leave.
    QTest::keyClick(&boardWindow(), Qt::Key_F11);
    QTest::keyClick(&boardWindow(), Qt::Key_Escape);
    EXPECT_FALSE(boardWindow().isFullScreen());
}

TEST_F(ScoreboardTest, ClosesWithTheMainWindow) {
    // Registered before close(), because a modal dialog runs inside that call and nothing after it
    // could answer. The run started below is still going when the window closes.
    whenModalShows<TFDlgYesNo>([](TFDlgYesNo& dialog) { dialog.OKBtn->click(); });
    w.fake.ticks.value = 10'000;
    QTest::keyClick(w.window.get(), Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(w.window->close());
    EXPECT_FALSE(boardWindow().isVisible());
}

// The board is sized by the window it is in, whatever the window's shape.
TEST_F(ScoreboardTest, DigitsFollowAResizeOfTheBoard) {
    // The shapes run from tall and narrow, where the width limits the digits, to very flat, where
    // the height does.
    for (const QSize size : {QSize(320, 180), QSize(1024, 768), QSize(1920, 1080),
                             QSize(3840, 2160), QSize(400, 1000), QSize(3000, 240)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        boardWindow().resize(size);
        // The ratios below divide by the requested size, so they mean something only if the window
        // took it.
        ASSERT_EQ(boardWindow().size(), size);
        const ScoreboardLayout& layout = boardWindow().boardLayout();
        const auto& digits = boardWindow().digits();
        // Starts as a null rectangle, which united() ignores, and ends as the box around all eight
        // digits.
        QRect row;
        for (TDigit* digit : digits) {
            EXPECT_EQ(digit->size(), digits[0]->size());
            row = row.united(digit->geometry());
        }
        EXPECT_TRUE(boardWindow().rect().contains(row));
        EXPECT_FALSE(row.intersects(layout.onCourseLine));
        EXPECT_TRUE(boardWindow().rect().contains(layout.finisherLine));
        // The digits fill the width or the height left above the text.
        const double filled = std::max(double(row.width()) / size.width(),
                                       double(row.height()) / layout.onCourseLine.top());
        // Only one direction can be the limit, so the larger of the two shares has to exceed 85
        // percent.
        EXPECT_GT(filled, 0.85);
        // Segments grow with the digits, in the main display's proportions (5 of 89).
        EXPECT_NEAR(digits[0]->thickness(), digits[0]->height() * 5.0 / 89, 1.0);
        EXPECT_EQ(boardShows(), mainShows());
    }
}
