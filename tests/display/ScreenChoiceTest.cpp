// The Anzeigetafel on a machine with two screens (the offscreen platform given two
// screens side by side, tests/display/two-screens.json): the operator picks the board's
// screen when opening it, the board shows there and goes full screen there with F11;
// the pick is offered first at the next opening.
#include "display/ScreenChoice.h"

#include "app/TFormMain.h"
#include "comms/BarrierWindow.h"
#include "display/Scoreboard.h"
#include "display/ScoreboardWindow.h"
#include "features/scoreboard/ScoreboardFeature.h"
#include "support/ModalDialogDriver.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QScreen* screenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

// Opens the board with Ctrl+T, answering the screen question with `pick`; gives what
// the question offered and which entry it offered first.
std::pair<QStringList, QString> openBoardPicking(QWidget& mainWindow, const QString& pick) {
    QStringList offered;
    QString first;
    whenModalShows<QInputDialog>([&](QInputDialog& question) {
        offered = question.comboBoxItems();
        first = question.textValue();
        question.setTextValue(offered.filter(pick).value(0));
        question.accept();
    });
    QApplication::setActiveWindow(&mainWindow);
    QTest::keyClick(&mainWindow, Qt::Key_T, Qt::ControlModifier);
    return {offered, first};
}

TEST(ScreenChoice, TheBoardShowsAndGoesFullScreenOnTheScreenPicked) {
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the test platform gives two screens";
    QScreen* const beamer = screenNamed(QStringLiteral("BEAMER"));
    QScreen* const laptop = screenNamed(QStringLiteral("LAPTOP"));
    ASSERT_TRUE(beamer && laptop);

    BarrierWindow w(BarrierWindow::barrierSettings(0, 2, 0));
    w.start();
    const auto [offered, first] = openBoardPicking(*w.window, QStringLiteral("BEAMER"));
    EXPECT_EQ(offered, ScreenNames(QGuiApplication::screens()));
    EXPECT_EQ(offered.size(), 2);
    ASSERT_NE(w.window->feature<ScoreboardFeature>()->scoreboard(), nullptr);
    ScoreboardWindow& board = w.window->feature<ScoreboardFeature>()->scoreboard()->window();
    EXPECT_TRUE(QTest::qWaitFor([&] { return board.isVisible(); }, 5000));
    EXPECT_EQ(board.screen(), beamer);
    EXPECT_TRUE(beamer->geometry().contains(board.geometry().center()));

    QApplication::setActiveWindow(&board);
    QTest::keyClick(&board, Qt::Key_F11);
    EXPECT_TRUE(QTest::qWaitFor([&] { return board.isFullScreen(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return board.geometry() == beamer->geometry(); }, 5000))
        << "board.geometry()";
    EXPECT_EQ(w.window->screen(), laptop) << "the main window stays where the operator is";

    // Closed and opened again: the screen picked last is offered first; picking the
    // other moves the board there, still full screen.
    board.close();
    const auto [offeredAgain, firstAgain] = openBoardPicking(*w.window, QStringLiteral("LAPTOP"));
    EXPECT_TRUE(firstAgain.contains(QStringLiteral("BEAMER"))) << firstAgain.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return board.screen() == laptop; }, 5000))
        << "board.screen()";
    EXPECT_TRUE(QTest::qWaitFor([&] { return board.isFullScreen(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return board.geometry() == laptop->geometry(); }, 5000))
        << "board.geometry()";
}

TEST(ScreenChoice, CancellingTheQuestionOpensNoBoard) {
    BarrierWindow w(BarrierWindow::barrierSettings(0, 2, 0));
    w.start();
    whenModalShows<QInputDialog>([](QInputDialog& question) { question.reject(); });
    QTest::keyClick(w.window.get(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(w.window->feature<ScoreboardFeature>()->scoreboard() == nullptr ||
                !w.window->feature<ScoreboardFeature>()->scoreboard()->window().isVisible());
}

} // namespace
