// A run that outlives the program: timed in one main window, closed while going,
// resumed in the next one on the same registry and backup folder, and stopped.
#include "app/TFDlgYesNo.h"
#include "app/TFormMain.h"
#include "controls/TBitBtnWithColor.h"
#include "controls/TDigit.h"
#include "protocol/ProtocolBackup.h"
#include "protocol/ProtocolPane.h"
#include "settings/SettingsKeyWriter.h"
#include "settings/StampTime.h"
#include "support/FakePlatform.h"
#include "support/ModalDialogDriver.h"
#include "timing/RunController.h"
#include "timing/TFormTimer.h"
#include "timing/TimeDisplay.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString keyPath = QStringLiteral("\\Software\\Kronalt");

class RunEndToEnd : public ::testing::Test {
protected:
    RunEndToEnd() {
        fake.ticks.value = 4'000'000'000u; // a long-running machine; the restart boots afresh
        openWindow();
    }

    void openWindow() {
        window = std::make_unique<TFormMain>(fake.platform());
        window->show();
        QApplication::setActiveWindow(window.get());
    }

    // Closes the window the way the operator does, saying "Ja" to the question, and
    // ends the program: the shutdown writes the settings and the backup file.
    void quitProgram(const QString& expectedQuestion = QStringLiteral("Beenden?")) {
        QString question;
        whenModalShows<TFDlgYesNo>([&question](TFDlgYesNo& dialog) {
            question = dialog.Label1->text();
            dialog.OKBtn->click();
        });
        ASSERT_TRUE(window->close());
        EXPECT_EQ(question, expectedQuestion);
        window.reset();
    }

    // Time goes on for the tick counter and the wall clock alike.
    void passTime(std::uint32_t milliseconds) {
        fake.ticks.advance(milliseconds);
        fake.wallClock.value = fake.wallClock.value.addMSecs(milliseconds);
    }

    // The program is started again `milliseconds` after it ended, on a machine that
    // rebooted in between: the tick counter starts over, the wall clock goes on.
    void restartAfter(std::int64_t milliseconds, std::uint32_t ticksAfterBoot) {
        fake.wallClock.value = fake.wallClock.value.addMSecs(milliseconds);
        fake.ticks.value = ticksAfterBoot;
        openWindow();
    }

    // Presses sbRet and answers the recovery dialog with the splits already taken,
    // "Erneuern" or "Nein"; returns the run time the dialog showed.
    QString answerRecovery(int splitsTaken, bool resume) {
        QString shownTime;
        whenModalShows<TFormTimer>([this, &shownTime, splitsTaken, resume](TFormTimer& dialog) {
            shownTime = dialog.strTimer->text();
            dialogRun = dialog.LabelRun->text();
            dialogSplits = dialog.seLaps->value();
            dialog.seLaps->setValue(splitsTaken);
            QTest::mouseClick(resume ? dialog.bOK : dialog.bCancel, Qt::LeftButton);
        });
        QTest::mouseClick(window->ui().sbRet, Qt::LeftButton);
        return shownTime;
    }

    // The stamp on disk, once the key writer has done what it was given.
    std::optional<double> storedStamp() {
        if (window)
            window->settingsKey().waitUntilIdle();
        return ReadStampTime(fake.registry, keyPath);
    }

    QByteArray backupFile() const {
        if (window)
            window->backup().WaitForBackup();
        QFile file(fake.location.directory.path() + QStringLiteral("/Kronalt-Sicherungsdatei.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Row 1 or 2 of the display as "hh:mm.ss,hh", read from its digits.
    QString shownTime(int row) const {
        const auto digits = window->ui().PanelTimer->digits();
        QString text;
        for (std::size_t i = 0; i < 8; ++i) {
            text += QString::number(digits[(row == 1 ? 0 : 8) + i]->value());
            if (i < 6 && i % 2 == 1)
                text += QStringLiteral(":.,")[static_cast<qsizetype>(i / 2)];
        }
        return text;
    }

    FakePlatform fake;
    std::unique_ptr<TFormMain> window;
    // What the last recovery dialog showed before it was answered.
    QString dialogRun;
    int dialogSplits = -1;
};

// Types the text key by key, letters beyond ASCII included (their key code is their
// capital's code point, as on a German keyboard).
void typeText(QWidget* widget, const QString& text) {
    for (const QChar letter : text)
        QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(letter.toUpper().unicode()),
                            QString(letter), Qt::NoModifier);
}

// The backup file's bytes: Windows-1252 lines, each ended by CR LF.
QByteArray windows1252Lines(std::initializer_list<const char*> lines) {
    QByteArray bytes;
    for (const char* line : lines)
        bytes += QByteArray(line) + "\r\n";
    return bytes;
}

} // namespace

TEST_F(RunEndToEnd, RunClosedWhileGoingContinuesFromItsFirstStartAfterARestart) {
    const MainWindowUi& ui = window->ui();
    QTest::mouseClick(ui.seStartN, Qt::LeftButton);
    QTest::keyClick(ui.seStartN, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(ui.seStartN, QStringLiteral("3"));
    QTest::mouseClick(ui.editStartN, Qt::LeftButton);
    typeText(ui.editStartN, QStringLiteral("Jörg"));

    const QDateTime start = fake.wallClock.value; // 9:05:03
    QTest::mouseClick(ui.bSTART, Qt::LeftButton);
    passTime(65'430);
    QTest::mouseClick(ui.bLAP, Qt::LeftButton);
    passTime(64'570);
    QTest::mouseClick(ui.bLAP, Qt::LeftButton);
    passTime(20'000);
    quitProgram(QStringLiteral("Lauf Nr. 3 läuft noch.\nBeenden?"));

    const QByteArray linesBeforeTheEnd = windows1252Lines({
        "     Nr. : 3 J\xF6rg",
        "H  Start : 00:00.00,00   9:05.03",
        "H  Split :     1.05,43   1.    0,00",
        "H  Split :     2.10,00   2. 1.04,57",
    });
    EXPECT_EQ(backupFile(), linesBeforeTheEnd);
    EXPECT_EQ(storedStamp(), DateTimeToOleDate(start)) << "the shutdown keeps the open run's stamp";

    // 90 s after the end, 4 min after START; the new counter is far below the old START tick.
    restartAfter(90'000, 7'000);
    ASSERT_TRUE(window->ui().sbRet->isVisible());
    EXPECT_EQ(window->protocol().lines().size(), 4) << "the protocol is back from the backup";
    // The window says which run waits, and the dialog names it with its splits filled in.
    const QLabel& notice = *window->ui().LabelResumable;
    EXPECT_TRUE(notice.isVisible());
    EXPECT_TRUE(notice.text().startsWith(QStringLiteral("Lauf Nr. 3 Jörg, Start 9:05.03 kann")))
        << notice.text().toStdString();
    EXPECT_EQ(answerRecovery(2, true), QStringLiteral("4.00,00"));
    EXPECT_EQ(dialogRun, QStringLiteral("Lauf Nr. 3 Jörg, Start 9:05.03"));
    EXPECT_EQ(dialogSplits, 2) << "filled in from the protocol";
    EXPECT_FALSE(notice.isVisible()) << "gone once the run is resumed";
    EXPECT_FALSE(window->ui().sbRet->isVisible());
    EXPECT_EQ(window->ui().bLAP->text(), QStringLiteral("SPLIT 3"));
    EXPECT_EQ(backupFile(), linesBeforeTheEnd) << "resuming writes no line";

    passTime(60'000);
    ASSERT_TRUE(window->clock().isActive());
    window->run().ClockTimer(); // the tick the running Clock gives
    EXPECT_EQ(shownTime(1), QStringLiteral("00:05.00,00"));
    QTest::mouseClick(window->ui().bLAP, Qt::LeftButton);
    EXPECT_EQ(shownTime(2), QStringLiteral("00:05.00,00"));
    passTime(20'000);
    QTest::mouseClick(window->ui().bSTOP, Qt::LeftButton);

    // The resumed run's first lap counts from its last split line in the protocol.
    EXPECT_EQ(backupFile(), linesBeforeTheEnd + windows1252Lines({
                                                    "H  Split :     5.00,00   3. 2.50,00",
                                                    "H  Stopp :     5.20,00   4.   20,00",
                                                }));
    EXPECT_EQ(shownTime(1), QStringLiteral("00:05.20,00"));
    EXPECT_EQ(shownTime(2), QStringLiteral("00:00.00,00"));
    EXPECT_EQ(storedStamp(), 0.0);
    EXPECT_FALSE(window->ui().sbRet->isVisible());
}

TEST_F(RunEndToEnd, UndoInThePaneNeverTakesBackARecordedTime) {
    const MainWindowUi& ui = window->ui();
    QTest::mouseClick(ui.bSTART, Qt::LeftButton);
    passTime(65'430);
    QTest::mouseClick(ui.bLAP, Qt::LeftButton);
    passTime(64'570);
    QTest::mouseClick(ui.bLAP, Qt::LeftButton);
    QTest::mouseClick(ui.Memo1->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_TRUE(ui.Memo1->hasFocus());
    QTest::keyClick(ui.Memo1, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(ui.Memo1, Qt::Key_Z, Qt::ControlModifier);
    passTime(20'000);
    QTest::mouseClick(ui.bSTOP, Qt::LeftButton);

    EXPECT_EQ(backupFile(), windows1252Lines({
                                "     Nr. : 1 ",
                                "H  Start : 00:00.00,00   9:05.03",
                                "H  Split :     1.05,43   1.    0,00",
                                "H  Split :     2.10,00   2. 1.04,57",
                                "H  Stopp :     2.30,00   3.   20,00",
                            }));
}

TEST_F(RunEndToEnd, RefusedRecoveryIsOfferedAgainAfterTheNextRestart) {
    QTest::mouseClick(window->ui().bSTART, Qt::LeftButton);
    const std::optional<double> stamp = storedStamp();
    passTime(30'000);
    quitProgram(QStringLiteral("Lauf Nr. 1 läuft noch.\nBeenden?"));

    passTime(90'000); // the program starts again, on the same boot's counter
    openWindow();
    EXPECT_EQ(answerRecovery(0, false), QStringLiteral("2.00,00"));
    EXPECT_TRUE(window->ui().sbRet->isVisible());
    EXPECT_TRUE(window->ui().bSTART->isEnabled()) << "no run was resumed";
    EXPECT_TRUE(window->ui().LabelResumable->isVisible()) << "still offered";
    quitProgram(); // the protocol holds the start lines, so "Beenden?" is asked again
    EXPECT_EQ(storedStamp(), stamp);

    restartAfter(60'000, 9'000); // this time after a reboot
    ASSERT_TRUE(window->ui().sbRet->isVisible());
    EXPECT_EQ(answerRecovery(0, true), QStringLiteral("3.00,00"));
    passTime(5'000);
    QTest::mouseClick(window->ui().bSTOP, Qt::LeftButton);
    EXPECT_EQ(backupFile(), windows1252Lines({
                                "     Nr. : 1 ",
                                "H  Start : 00:00.00,00   9:05.03",
                                "H  Stopp :     3.05,00",
                            }));
}
