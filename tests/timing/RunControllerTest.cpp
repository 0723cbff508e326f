/*
 * Drives the run commands START, SPLIT, STOPP and RESET through the real buttons, menu items and
 * shortcuts of a RunWindow, and checks the protocol lines, the displays and the enabled controls
 * they leave. Ticks, wall clock and registry belong to the window's fake platform, so run times
 * are exact and storage failures can be provoked. The protocol backup and the stored stamp are
 * written in the background, so a test waits for the writer before it looks at a file or a
 * failure.
 */
#include "platform/Errors.h"
#include "protocol/ProtocolBackup.h"
#include "protocol/format/ProtocolFile.h"
#include "settings/StampTime.h"
#include "support/ErrorReportRecorder.h"
#include "timing/RunWindow.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The rows of the run state table, the running state split in two by the split limit.
enum class Shown { Ready, Running, RunningSplitsClosed, Stopped };

// Names the state in the trace that expectState() adds to its failures.
const char* name(Shown state) {
    switch (state) {
    case Shown::Ready:
        return "Ready";
    case Shown::Running:
        return "Running";
    case Shown::RunningSplitsClosed:
        return "Running, split limit reached";
    case Shown::Stopped:
        return "Stopped";
    }
    return "?";
}

class RunControllerTest : public ::testing::Test {
protected:
    RunControllerTest() {
        w.platform.ticks.value = 5'000'000;
        w.platform.wallClock.value = QDateTime(QDate(2026, 12, 16), QTime(9, 5, 3));
    }

    RunController& run() { return *w.controller; }
    // Sets the ticks relative to the run's start, not to the previous call: afterStart(5000)
    // followed by afterStart(5009) lies 9 ms apart. It needs a started run, since it reads
    // StartTick.
    void afterStart(std::uint32_t milliseconds) {
        w.platform.ticks.value = run().fields().StartTick + milliseconds;
    }

    // The enabled flags, faces and clock of the run state table; a button and its
    // menu item always agree.
    void expectState(Shown state) {
        SCOPED_TRACE(name(state));
        const bool ready = state == Shown::Ready;
        // STOPP and the clock do not depend on the split limit; it closes SPLIT alone.
        const bool running = state == Shown::Running || state == Shown::RunningSplitsClosed;
        const bool splitsOpen = state == Shown::Running;
        const bool stopped = state == Shown::Stopped;
        // Each face has its own colour only while its command is enabled, and the grey button
        // colour otherwise, so a wrong colour shows a missed update even when the flags are right.
        const auto expectCommand = [](TBitBtnWithColor* button, QAction* item, bool enabled,
                                      TColor face, const char* what) {
            EXPECT_EQ(button->isEnabled(), enabled) << what;
            EXPECT_EQ(item->isEnabled(), enabled) << what;
            EXPECT_EQ(button->color(), face) << what;
        };
        expectCommand(w.bSTART, w.mStart, ready, ready ? Colors::clGreen : Colors::clBtnFace,
                      "START");
        expectCommand(w.bLAP, w.mLAP, splitsOpen, splitsOpen ? Colors::clYellow : Colors::clBtnFace,
                      "SPLIT");
        expectCommand(w.bSTOP, w.mStop, running, running ? Colors::clRed : Colors::clBtnFace,
                      "STOPP");
        expectCommand(w.bRESET, w.mReset, stopped, stopped ? Colors::clBlack : Colors::clBtnFace,
                      "RESET");
        EXPECT_EQ(w.editStartN->isEnabled(), ready);
        EXPECT_EQ(w.seStartN->isEnabled(), ready);
        EXPECT_EQ(w.bCFG->isEnabled(), ready);
        EXPECT_EQ(w.Clock->isActive(), running);
        EXPECT_EQ(w.bRESET->text(), QStringLiteral("00:00"));
    }

    RunWindow w;
};

// Follows one run from START to RESET. Splits at 65430 and 130000 ms and the stop at 200000 ms
// give laps of 0,00, then 64570 ms = 1.04,57, then 70000 ms = 1.10,00. The backup file has to
// match the pane after START and after STOPP.
TEST_F(RunControllerTest, WorkedExampleWritesEveryLineAndKeepsTheBackupInStep) {
    w.seStartN->setValue(3);
    w.editStartN->setText(QStringLiteral("Anna"));
    const QString backupFile = w.backup->BackupFilePath();

    w.mStart->trigger();
    const QStringList startLines{QStringLiteral("     Nr. : 3 Anna"),
                                 QStringLiteral("H  Start : 00:00.00,00   9:05.03")};
    EXPECT_EQ(w.protocolLines(), startLines);
    // The backup is written in the background; without the wait the file could still be old or
    // missing.
    w.backup->WaitForBackup();
    EXPECT_EQ(ProtocolFile::read(backupFile, BackupFile::largestBytes), startLines)
        << "START writes the backup at once";

    afterStart(65430);
    QMetaObject::invokeMethod(w.Clock, "timeout"); // as the running clock does every 10 ms
    EXPECT_EQ(w.shownTime(1), QStringLiteral("00:01.05,43"));
    w.mLAP->trigger();
    EXPECT_EQ(w.shownTime(2), QStringLiteral("00:01.05,43"));
    EXPECT_EQ(w.bLAP->text(), QStringLiteral("SPLIT 2"));
    afterStart(130000);
    w.mLAP->trigger();
    EXPECT_EQ(w.bLAP->text(), QStringLiteral("SPLIT 3"));
    afterStart(200000);
    w.mStop->trigger();
    // STOPP puts the final time on the first display without a clock tick, and sets the split time
    // back to zero.
    EXPECT_EQ(w.shownTime(1), QStringLiteral("00:03.20,00"));
    EXPECT_EQ(w.shownTime(2), QStringLiteral("00:00.00,00"));
    EXPECT_EQ(w.bLAP->text(), QStringLiteral("SPLIT"));

    const QStringList runLines =
        startLines + QStringList{
                         QStringLiteral("H  Split :     1.05,43   1.    0,00"),
                         QStringLiteral("H  Split :     2.10,00   2. 1.04,57"),
                         QStringLiteral("H  Stopp :     3.20,00   3. 1.10,00"),
                     };
    EXPECT_EQ(w.protocolLines(), runLines);
    w.backup->WaitForBackup();
    EXPECT_EQ(ProtocolFile::read(backupFile, BackupFile::largestBytes), runLines);

    w.mReset->trigger();
    EXPECT_EQ(w.protocolLines(), runLines + QStringList{QString()});
    EXPECT_EQ(w.shownTime(1), QStringLiteral("00:00.00,00"));
    EXPECT_EQ(w.seStartN->value(), 4);
    EXPECT_EQ(w.editStartN->text(), QStringLiteral("Anna")) << "the name stays for the next run";
    // Equal ticks make the run time zero again.
    EXPECT_EQ(run().fields().StopTick, run().fields().StartTick);
}

// START puts an empty line before the number line when the pane's last line holds text. An empty
// pane, or one that already ends with an empty line, gets none. The time of day has its hour
// padded with a blank to two places, so 0:00.07 lines up with 14:00.00.
TEST_F(RunControllerTest, StartLinesFollowTheClockTheNameAndWhatThePaneHolds) {
    struct Case {
        QTime timeOfDay;
        QString name;
        QStringList before;
        QStringList written;
    };
    const Case cases[] = {
        {QTime(14, 0, 0),
         QStringLiteral("Bea"),
         {},
         {QStringLiteral("     Nr. : 1 Bea"), QStringLiteral("H  Start : 00:00.00,00  14:00.00")}},
        {QTime(0, 0, 7),
         QString(),
         {QStringLiteral("alt")},
         {QString(), QStringLiteral("     Nr. : 1 "),
          QStringLiteral("H  Start : 00:00.00,00   0:00.07")}},
        {QTime(12, 30, 0),
         QStringLiteral("Bea"),
         {QStringLiteral("alt"), QString()},
         {QStringLiteral("     Nr. : 1 Bea"), QStringLiteral("H  Start : 00:00.00,00  12:30.00")}},
    };
    for (const Case& c : cases) {
        // A window of its own for each case, so that neither pane nor start number carries over.
        RunWindow window;
        window.platform.wallClock.value = QDateTime(QDate(2026, 12, 16), c.timeOfDay);
        window.editStartN->setText(c.name);
        window.protocol->setLines(c.before);
        window.mStart->trigger();
        EXPECT_EQ(window.protocolLines(), c.before + c.written);
    }
}

// Laps are taken from the uncut ticks and cut afterwards. The second split at 5009 ms shows 5,00
// with a lap of 9 ms, cut to 0,00. The stop at 7500 ms gives 2491 ms, so 2,49, where the
// difference of the shown times would be 2,50.
TEST_F(RunControllerTest, FirstLapIsZeroAndLapsAreCutToHundredths) {
    w.mStart->trigger();
    afterStart(5000);
    w.mLAP->trigger();
    afterStart(5009);
    w.mLAP->trigger();
    afterStart(7500);
    w.mStop->trigger();
    EXPECT_EQ(w.protocolLines().mid(2), (QStringList{
                                            QStringLiteral("H  Split :        5,00   1.    0,00"),
                                            QStringLiteral("H  Split :        5,00   2.    0,00"),
                                            QStringLiteral("H  Stopp :        7,50   3.    2,49"),
                                        }));
}

// The limit counts the laps including the one STOPP closes: a limit of 3 admits two splits, and
// the stop is lap 3. A limit of 1 admits none, and the stop line then has no lap columns. Zero
// means no limit.
TEST_F(RunControllerTest, SplitLimitBoundsTheLapsOfARun) {
    struct Case {
        int limit;
        int splitsTaken; // as many as the limit allows
        QString stopLine;
    };
    const Case cases[] = {
        {0, 12, QStringLiteral("H  Stopp :       13,00  13.    1,00")},
        {1, 0, QStringLiteral("H  Stopp :        1,00")},
        {3, 2, QStringLiteral("H  Stopp :        3,00   3.    1,00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        RunWindow window;
        window.settings.SplitLimit = c.limit;
        window.mStart->trigger();
        const std::uint32_t start = window.controller->fields().StartTick;
        // Without a limit there is no refused attempt to make.
        const int attempts = c.limit == 0 ? c.splitsTaken : c.splitsTaken + 1;
        for (int split = 1; split <= attempts; ++split) {
            window.platform.ticks.value = start + static_cast<std::uint32_t>(split) * 1000;
            const bool allowed = split <= c.splitsTaken;
            EXPECT_EQ(window.mLAP->isEnabled(), allowed) << split;
            EXPECT_EQ(window.bLAP->isEnabled(), allowed) << split;
            // The attempt beyond the limit is triggered as well; SplitCount below proves that the
            // disabled item did nothing.
            window.mLAP->trigger();
        }
        EXPECT_EQ(window.controller->fields().SplitCount, c.splitsTaken);
        // The caption names the next split while one is possible and loses its number once the
        // limit is reached.
        EXPECT_EQ(window.bLAP->text(),
                  c.limit == 0 ? QStringLiteral("SPLIT 13") : QStringLiteral("SPLIT"));
        // One second after the last accepted split, which makes the last lap 1,00 where there is
        // one. With two splits taken the stop comes at 3000 ms.
        window.platform.ticks.value = start + static_cast<std::uint32_t>(c.splitsTaken + 1) * 1000;
        window.mStop->trigger();
        EXPECT_EQ(window.protocolLines().constLast(), c.stopLine);
    }
}

// The first split is taken without a limit. With the limit then set to 3, the second split is the
// last one allowed, so the earlier split has to count too.
TEST_F(RunControllerTest, SplitLimitIsReadAtEachCommand) {
    w.mStart->trigger();
    w.mLAP->trigger();
    w.settings.SplitLimit = 3; // changed in the settings dialog during the run
    w.mLAP->trigger();
    EXPECT_FALSE(w.mLAP->isEnabled());
}

// Walks through the state table twice, first without reaching the split limit and then with a
// limit of 2, where a single split closes SPLIT. The focus goes to LedSignal during and after a
// run, and to the name field when the next run is prepared.
TEST_F(RunControllerTest, EachCommandLeavesTheStateOfTheTable) {
    // Focus can only be checked in a shown, active window.
    w.showActive();
    expectState(Shown::Ready);
    w.mStart->trigger();
    expectState(Shown::Running);
    EXPECT_EQ(w.bLAP->text(), QStringLiteral("SPLIT"));
    EXPECT_TRUE(w.LedSignal->hasFocus());
    w.mLAP->trigger();
    expectState(Shown::Running);
    w.mStop->trigger();
    expectState(Shown::Stopped);
    EXPECT_TRUE(w.LedSignal->hasFocus());
    w.mReset->trigger();
    expectState(Shown::Ready);
    EXPECT_TRUE(w.editStartN->hasFocus());

    w.settings.SplitLimit = 2;
    w.mStart->trigger();
    expectState(Shown::Running);
    w.mLAP->trigger();
    expectState(Shown::RunningSplitsClosed);
    EXPECT_TRUE(w.LedSignal->hasFocus());
    w.mStop->trigger();
    expectState(Shown::Stopped);
}

TEST_F(RunControllerTest, ButtonPressesAndShortcutsGiveCommandsOnlyInTheirState) {
    w.showActive();
    // Takes the focus from the name field, where Delete would edit text instead of reaching the
    // RESET shortcut.
    w.LedSignal->setFocus();
    // Wrong-state keys and a disabled item's trigger do nothing at all.
    for (const QKeyCombination key :
         {Qt::ALT | Qt::Key_L, Qt::ALT | Qt::Key_P, QKeyCombination(Qt::Key_Delete)})
        QTest::keyClick(&w.window, key.key(), key.keyboardModifiers());
    w.mLAP->trigger();
    w.mStop->trigger();
    w.mReset->trigger();
    expectState(Shown::Ready);
    EXPECT_TRUE(w.protocolLines().isEmpty());
    EXPECT_EQ(w.seStartN->value(), 1);

    QTest::keyClick(&w.window, Qt::Key_S, Qt::AltModifier);
    expectState(Shown::Running);
    const QStringList started = w.protocolLines();
    QTest::keyClick(&w.window, Qt::Key_S, Qt::AltModifier);
    // A repeated START must neither restart the run nor write lines.
    EXPECT_EQ(w.protocolLines(), started);

    // The press gives the command; a right press splits too, and SPLIT stays pressable.
    QTest::mousePress(w.bLAP, Qt::RightButton);
    QTest::mouseRelease(w.bLAP, Qt::RightButton);
    QTest::mouseClick(w.bLAP, Qt::LeftButton);
    QTest::keyClick(&w.window, Qt::Key_L, Qt::AltModifier);
    // The right press, the left click and Alt+L make one split each; the releases add none.
    EXPECT_EQ(run().fields().SplitCount, 3);

    QTest::mousePress(w.bSTOP, Qt::LeftButton);
    expectState(Shown::Stopped); // before the release
    QTest::mouseRelease(w.bSTOP, Qt::LeftButton);
    QTest::keyClick(&w.window, Qt::Key_Delete);
    expectState(Shown::Ready);
    QTest::mouseClick(w.bSTART, Qt::LeftButton);
    // STOPP takes the middle button as well. Had it been ignored, the RESET that follows would be
    // refused.
    QTest::mouseClick(w.bSTOP, Qt::MiddleButton);
    QTest::mouseClick(w.bRESET, Qt::LeftButton);
    expectState(Shown::Ready);
    // Two runs were reset, so the number went from 1 to 3. A command given on press and again on
    // release would show here or in the number of empty lines.
    EXPECT_EQ(w.seStartN->value(), 3) << "one press, one command";
    EXPECT_EQ(w.protocolLines().count(QString()), 2) << "two RESETs wrote their empty lines";
}

// 1000000 is the upper end of the spin box, and RESET must not wrap to a small number or leave the
// range.
TEST_F(RunControllerTest, RunNumberStaysAtItsMaximumOnReset) {
    w.seStartN->setValue(1000000);
    w.mStart->trigger();
    w.mStop->trigger();
    w.mReset->trigger();
    EXPECT_EQ(w.seStartN->value(), 1000000);
}

// Delete is both the RESET shortcut and an editing key, so the shortcut is taken away while the
// field has the focus and comes back when it leaves. Deleting the x of "12x" leaves 12, which
// Enter moves to the start number, clearing the field.
TEST_F(RunControllerTest, NameFieldTakesDeleteAndCommitsANumberOnEnter) {
    w.showActive();
    w.editStartN->setFocus();
    EXPECT_TRUE(w.mReset->shortcut().isEmpty()) << "Delete belongs to the field meanwhile";
    QTest::keyClicks(w.editStartN, QStringLiteral("12x"));
    QTest::keyClick(w.editStartN, Qt::Key_Left);
    QTest::keyClick(w.editStartN, Qt::Key_Delete);
    EXPECT_EQ(w.editStartN->text(), QStringLiteral("12"));
    QTest::keyClick(w.editStartN, Qt::Key_Return);
    EXPECT_TRUE(w.LedSignal->hasFocus());
    EXPECT_EQ(w.mReset->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(w.seStartN->value(), 12);
    EXPECT_EQ(w.editStartN->text(), QString()) << "the number is not the run's name too";

    w.mStart->trigger();
    // The name is empty, but the blank after the number is still written.
    EXPECT_EQ(w.protocolLines().constFirst(), QStringLiteral("     Nr. : 12 "));
}

TEST_F(RunControllerTest, NumberTypedInTheNameFieldCountsWhenStartComesStraightAway) {
    w.showActive();
    w.editStartN->setFocus();
    QTest::keyClicks(w.editStartN, QStringLiteral("12"));
    // START disables the focused field, which ends the entry before the number line.
    QTest::keyClick(w.editStartN, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(w.protocolLines().constFirst(), QStringLiteral("     Nr. : 12 "));
    // The entry ended without Enter, and the shortcut has to come back on this path too.
    EXPECT_EQ(w.mReset->shortcut(), QKeySequence(Qt::Key_Delete));
}

// Leaving the field takes over a number only if the text is one that fits. A name, an empty text
// and 99999999999, which is beyond a 32-bit int, leave 7 standing. 5000000 does fit and is held at
// the maximum of 1000000.
TEST_F(RunControllerTest, NameFieldLeftWithoutANumberKeepsTheRunNumber) {
    w.showActive();
    w.seStartN->setValue(7);
    for (const QString& text : {QStringLiteral("Anna"), QStringLiteral("99999999999"), QString()}) {
        w.editStartN->setFocus();
        w.editStartN->setText(text);
        w.LedSignal->setFocus();
        EXPECT_EQ(w.seStartN->value(), 7) << text.toStdString();
    }
    w.editStartN->setFocus();
    w.editStartN->setText(QStringLiteral("5000000"));
    w.LedSignal->setFocus();
    EXPECT_EQ(w.seStartN->value(), 1000000) << "held within the spin box's range";
}

// The start lies 1000 ticks before the wrap, so 5000 ticks later the counter stands at 4000, below
// its start value. The unsigned difference is still 5000, which gives 5,00; a signed or wider
// subtraction would go wrong here.
TEST_F(RunControllerTest, RunTimeSpansTheWrapOfTheTickCounter) {
    w.platform.ticks.value = 0xFFFFFFFFu - 999u;
    w.mStart->trigger();
    w.platform.ticks.advance(5000);
    EXPECT_LT(w.platform.ticks.value, 5000u);
    w.controller->ClockTimer();
    EXPECT_EQ(w.shownTime(1), QStringLiteral("00:00.05,00"));
    w.mStop->trigger();
    EXPECT_EQ(w.protocolLines().constLast(), QStringLiteral("H  Stopp :        5,00"));
}

// 36'000'000 ms are ten hours, the widest time the column holds. 360'001'500 ms are 100 hours and
// 1.5 seconds: the hours wrap to zero and leave 1,50 on the display and in the line.
TEST_F(RunControllerTest, LongRunTimesFitTheColumnAndCountHoursModulo100) {
    struct Case {
        std::uint32_t runTime;
        const char* shown;
        const char* stopLine;
    };
    const Case cases[] = {
        {36'000'000u, "10:00.00,00", "H  Stopp : 10:00.00,00"},
        {360'001'500u, "00:00.01,50", "H  Stopp :        1,50"},
    };
    for (const Case& c : cases) {
        RunWindow window;
        window.mStart->trigger();
        window.platform.ticks.advance(c.runTime);
        window.mStop->trigger();
        EXPECT_EQ(window.shownTime(1), QString::fromLatin1(c.shown));
        EXPECT_EQ(window.protocolLines().constLast(), QString::fromLatin1(c.stopLine));
    }
}

TEST_F(RunControllerTest, StartStampsTheWallClockAndStopClearsIt) {
    w.sbRet->setVisible(true); // an older run could have been resumed
    w.mStart->trigger();
    EXPECT_EQ(w.storedStamp(), DateTimeToOleDate(w.platform.wallClock.value));
    // The window is not shown in this test, so visibility is asked relative to it.
    EXPECT_TRUE(w.sbRet->isVisibleTo(&w.window));
    w.mStop->trigger();
    EXPECT_EQ(w.storedStamp(), 0.0);
    EXPECT_FALSE(w.sbRet->isVisibleTo(&w.window));
}

// Two kinds of refusal: the key cannot be created, or it exists but takes no value. In both the
// run has to start and stop as usual, with the failure kept for whoever asks.
TEST_F(RunControllerTest, RunGoesOnWhenTheStampCannotBeStoredAndTheFailureIsTold) {
    const auto refusedBy = [](RunWindow& window) {
        window.sbRet->setVisible(true);
        window.mStart->trigger();
        EXPECT_TRUE(window.mStop->isEnabled());
        window.mStop->trigger();
        EXPECT_FALSE(window.sbRet->isVisibleTo(&window.window)) << "nothing left to resume";
        // The writer works in the background, so its failure is certain only once it is idle.
        window.settingsKey->waitUntilIdle();
        return window.settingsKey->failure();
    };
    w.platform.registry.refuseCreate = true;
    const QString notCreated = refusedBy(w);
    EXPECT_TRUE(notCreated.contains(QStringLiteral("kann nicht angelegt werden")))
        << notCreated.toStdString();
    EXPECT_FALSE(w.platform.registry.hasKey(RunWindow::keyPath));

    RunWindow refusing;
    refusing.platform.registry.setValue(
        RunWindow::keyPath, RegistryValue::binaryDouble(QStringLiteral("StampTime"), 1.0));
    refusing.platform.registry.refuseWrites = true;
    EXPECT_TRUE(refusedBy(refusing).contains(QStringLiteral("Access denied")));
    // The old value is untouched by the refused writes.
    EXPECT_EQ(refusing.storedStamp(), 1.0);

    // Once the key takes writes again, the newest stamp reaches it and the failure ends.
    refusing.platform.registry.refuseWrites = false;
    refusing.mReset->trigger();
    refusing.mStart->trigger();
    EXPECT_EQ(refusing.storedStamp(), DateTimeToOleDate(refusing.platform.wallClock.value));
    EXPECT_TRUE(refusing.settingsKey->failure().isEmpty());
}

// START and STOPP store the stamp; a disk that takes its time for it must not move the
// time of a command given meanwhile, by key or by mouse.
TEST_F(RunControllerTest, ACommandDuringASlowKeyFileWriteGetsTheTimeOfItsPress) {
    w.showActive();
    // Keeps the first write hanging until releaseWrites(), as a slow disk would, while the
    // commands below go on.
    w.platform.registry.holdWrites();
    QTest::keyClick(&w.window, Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(w.platform.registry.waitForHeldWrite())
        << "START waited for the key file instead of leaving it to the writer";

    // The laps follow from the presses: 250 - 120 = 130 ms gives 0,13 and 420 - 250 = 170 ms gives
    // 0,17. Had a command waited for the disk, its time would not be that of the press.
    afterStart(120);
    QTest::keyClick(&w.window, Qt::Key_L, Qt::AltModifier);
    afterStart(250);
    QTest::mousePress(w.bLAP, Qt::LeftButton);
    QTest::mouseRelease(w.bLAP, Qt::LeftButton);
    afterStart(420);
    QTest::keyClick(&w.window, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(w.platform.registry.heldWrites(), 1) << "the START's stamp is still on its way";
    EXPECT_EQ(w.protocolLines().mid(2), (QStringList{
                                            QStringLiteral("H  Split :        0,12   1.    0,00"),
                                            QStringLiteral("H  Split :        0,25   2.    0,13"),
                                            QStringLiteral("H  Stopp :        0,42   3.    0,17"),
                                        }));
    EXPECT_EQ(w.shownTime(1), QStringLiteral("00:00.00,42"));

    w.platform.registry.releaseWrites();
    // STOPP stored 0.0 while START's stamp was still held; the older value must not end up in the
    // key after it.
    EXPECT_EQ(w.storedStamp(), 0.0) << "the newest stamp wins";
}

TEST_F(RunControllerTest, EveryStartOfARunIsAnnouncedForTheLightBarriersLock) {
    int runsStarted = 0;
    // Counts the signal itself, so a refused START that still announced a run would be noticed.
    QObject::connect(&run(), &RunController::runStarted, [&runsStarted] { ++runsStarted; });
    w.mStart->trigger();
    EXPECT_EQ(runsStarted, 1);
    w.mStart->trigger(); // refused during the run
    w.mLAP->trigger();
    w.mStop->trigger();
    w.mReset->trigger();
    EXPECT_EQ(runsStarted, 1);
    run().ResumeRun(w.platform.ticks.value, 0);
    EXPECT_EQ(runsStarted, 2) << "a resumed run locks the barrier as well";
}

// Lines of commands given inside a BarrierEventScope begin with A, others with H. The split
// between the two scopes shows that the mark ends with the first one, and the exception shows that
// it also ends when the scope is left by unwinding.
TEST_F(RunControllerTest, BarrierCommandsAreMarkedAndTheMarkEndsWithTheScope) {
    {
        BarrierEventScope barrier(run().model());
        w.mStart->trigger();
    }
    w.mLAP->trigger();
    try {
        BarrierEventScope barrier(run().model());
        w.mStop->trigger();
        throw EFileError("failed inside the barrier's command");
    } catch (const EFileError&) {
    }
    EXPECT_FALSE(run().barrierEventActive());
    const QStringList lines = w.protocolLines();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("A  Start")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("H  Split")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("A  Stopp")));
}

// With a plain file where the backup folder should be, writing the backup fails. The commands
// still have to change the state, move the focus, clear the stamp and write their lines; the
// failure is kept in the writer and no message box is raised.
TEST_F(RunControllerTest, AFailedBackupWriteRaisesNoBoxAndLosesNoCommand) {
    w.showActive();
    w.settings.SplitLimit = 2;
    // A file in the backup folder's place: no backup can be written.
    const QString folder = w.platform.location.directory.path();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // The temporary QFile closes at once, but the file it created stays and blocks the folder's
    // name.
    ASSERT_TRUE(QFile(folder).open(QIODevice::WriteOnly));
    ErrorReportRecorder report;

    QTest::keyClick(&w.window, Qt::Key_S, Qt::AltModifier);
    expectState(Shown::Running);
    EXPECT_TRUE(w.LedSignal->hasFocus());
    QTest::keyClick(&w.window, Qt::Key_L, Qt::AltModifier);
    expectState(Shown::RunningSplitsClosed);
    w.sbRet->setVisible(true);
    QTest::keyClick(&w.window, Qt::Key_P, Qt::AltModifier);
    expectState(Shown::Stopped);
    EXPECT_EQ(w.storedStamp(), 0.0);
    EXPECT_FALSE(w.sbRet->isVisibleTo(&w.window));
    // The number line, START, one split and STOPP.
    EXPECT_EQ(w.protocolLines().size(), 4) << "every line is in the pane";

    // Waiting first makes sure that the failure has happened, so the empty list of messages really
    // says that nothing was reported.
    w.backup->WaitForBackup();
    EXPECT_TRUE(report.messages.isEmpty());
    EXPECT_FALSE(w.backup->writer().failure().isEmpty());
    QFile::remove(folder);
}

} // namespace

// RESET gives the name field the focus with its text selected, so typing "Berta" replaces "Anna"
// instead of adding to it. The second run then has number 2 with the new name.
TEST_F(RunControllerTest, ResetSelectsTheNameSoTheNextNameReplacesIt) {
    w.showActive();
    w.editStartN->setFocus();
    QTest::keyClicks(w.editStartN, QStringLiteral("Anna"));
    w.mStart->trigger();
    w.mStop->trigger();
    w.mReset->trigger();
    ASSERT_TRUE(w.editStartN->hasFocus());
    EXPECT_EQ(w.editStartN->selectedText(), QStringLiteral("Anna"));
    QTest::keyClicks(w.editStartN, QStringLiteral("Berta"));
    w.mStart->trigger();
    EXPECT_EQ(w.protocolLines().filter(QStringLiteral("Nr. :")).constLast(),
              QStringLiteral("     Nr. : 2 Berta"));
}

// A number taken over from the name field must not be used a second time: if 33 were applied again
// when the focus leaves, it would undo the step to 34 made by RESET.
TEST_F(RunControllerTest, NumberTypedInTheNameFieldIsAppliedOnce) {
    w.showActive();
    w.editStartN->setFocus();
    QTest::keyClicks(w.editStartN, QStringLiteral("33"));
    QTest::keyClick(w.editStartN, Qt::Key_Return);
    w.mStart->trigger();
    w.mStop->trigger();
    w.mReset->trigger(); // advances to 34 and gives the untouched field the focus
    EXPECT_EQ(w.seStartN->value(), 34);
    w.LedSignal->setFocus();
    EXPECT_EQ(w.seStartN->value(), 34) << "leaving the untouched field takes nothing back";
    w.mStart->trigger();
    EXPECT_EQ(w.protocolLines().filter(QStringLiteral("Nr. :")).constLast(),
              QStringLiteral("     Nr. : 34 "));
}
