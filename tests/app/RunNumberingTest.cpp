// The run number across a restart of the program: it follows the last run of the
// protocol that comes back from the backup, on the real main window.
#include "app/TFormMain.h"
#include "controls/TBitBtnWithColor.h"
#include "protocol/ProtocolBackup.h"
#include "protocol/ProtocolPane.h"
#include "support/FakePlatform.h"
#include "support/ModalDialogDriver.h"
#include "timing/TFormTimer.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RunNumbering : public ::testing::Test {
protected:
    RunNumbering() { startProgram(); }

    void startProgram() {
        window = std::make_unique<TFormMain>(fake.platform());
        window->show();
        QApplication::setActiveWindow(window.get());
    }

    // The program ends while its last lines are in the backup file, as after a crash
    // (the shutdown's own write adds nothing the file lacks), and starts again.
    void restart() {
        window->backup().WaitForBackup();
        window.reset();
        fake.ticks.value = 1'000;
        startProgram();
    }

    void timeRun(std::uint32_t milliseconds) {
        QTest::mouseClick(ui().bSTART, Qt::LeftButton);
        fake.ticks.advance(milliseconds);
        fake.wallClock.value = fake.wallClock.value.addMSecs(milliseconds);
        QTest::mouseClick(ui().bSTOP, Qt::LeftButton);
    }

    void resumeOfferedRun() {
        whenModalShows<TFormTimer>(
            [](TFormTimer& dialog) { QTest::mouseClick(dialog.bOK, Qt::LeftButton); });
        QTest::mouseClick(ui().sbRet, Qt::LeftButton);
    }

    QString lastNumberLine() const {
        return window->protocol().lines().filter(QStringLiteral("Nr. :")).constLast();
    }

    const MainWindowUi& ui() const { return window->ui(); }

    FakePlatform fake;
    std::unique_ptr<TFormMain> window;
};

TEST_F(RunNumbering, AfterARestartTheNumberFollowsTheLastFinishedRun) {
    ui().seStartN->setValue(20);
    timeRun(61'000);
    QTest::mouseClick(ui().bRESET, Qt::LeftButton);
    timeRun(62'000); // run 21, the last one before the restart

    restart();
    EXPECT_EQ(ui().seStartN->value(), 22);
    timeRun(63'000);
    EXPECT_EQ(lastNumberLine(), QStringLiteral("     Nr. : 22 "));
}

// The run offered for resuming keeps its number, so the RESET after it gives the next
// one, not the number after the number the program started with.
TEST_F(RunNumbering, AResumedRunKeepsItsNumberAndTheNextResetFollowsIt) {
    ui().seStartN->setValue(21);
    timeRun(61'000);
    QTest::mouseClick(ui().bRESET, Qt::LeftButton);
    QTest::mouseClick(ui().bSTART, Qt::LeftButton); // run 22, going when the program ends
    fake.ticks.advance(30'000);
    fake.wallClock.value = fake.wallClock.value.addSecs(30);

    restart();
    ASSERT_TRUE(ui().sbRet->isVisible());
    EXPECT_EQ(ui().seStartN->value(), 22);
    resumeOfferedRun();
    fake.ticks.advance(5'000);
    QTest::mouseClick(ui().bSTOP, Qt::LeftButton);
    QTest::mouseClick(ui().bRESET, Qt::LeftButton);
    EXPECT_EQ(ui().seStartN->value(), 23);
    timeRun(64'000);
    EXPECT_EQ(lastNumberLine(), QStringLiteral("     Nr. : 23 "));
}

TEST_F(RunNumbering, ANumberTheOperatorTypesStillWins) {
    ui().seStartN->setValue(7);
    timeRun(61'000);
    restart();
    ASSERT_EQ(ui().seStartN->value(), 8);

    QTest::mouseClick(ui().editStartN, Qt::LeftButton);
    QTest::keyClicks(ui().editStartN, QStringLiteral("40"));
    QTest::keyClick(ui().editStartN, Qt::Key_Return);
    timeRun(62'000);
    EXPECT_EQ(lastNumberLine(), QStringLiteral("     Nr. : 40 "));
}

} // namespace
