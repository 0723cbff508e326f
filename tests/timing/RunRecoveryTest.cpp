/*
 * Checks how an interrupted run is taken up again: the stored start stamp and the wall clock give
 * an age, the age gives a start tick, and from there the dialog, the display and the protocol
 * lines follow. The arithmetic and text functions are called directly; the other tests go through
 * a RunWindow with fake clocks and a fake registry. The fixture puts a start 90 s into the past,
 * and answerRecovery opens the dialog, records what it shows and answers it. A test that wants
 * another age moves the wall clock before it opens the dialog.
 */
#include "protocol/format/ProtocolRuns.h"
#include "protocol/format/TimeText.h"
#include "settings/StampTime.h"
#include "support/ModalDialogDriver.h"
#include "timing/RunWindow.h"
#include "timing/TFormTimer.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(RunRecoveryArithmetic, ElapsedTimeIsAbsoluteAndRoundsHalfToEven) {
    struct Case {
        double milliseconds; // exactly representable as a fraction of a day
        std::int64_t expected;
    };
    // Ties go to the even neighbour. Rounding half up would give 1, 2, 3 and 4 for the first four
    // cases, so 0.5 and 2.5 are the ones that tell the two rules apart.
    const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {90000.0, 90000}};
    for (const Case& c : cases) {
        const double days = c.milliseconds / 86400000.0;
        // If the product did not come back exactly, the input would no longer sit on a half and
        // the case would test ordinary rounding, so this ends the test first.
        ASSERT_EQ(days * 86400000.0, c.milliseconds);
        EXPECT_EQ(ElapsedMilliseconds(days, 0.0), c.expected) << c.milliseconds;
        EXPECT_EQ(ElapsedMilliseconds(0.0, days), c.expected) << "clock set back";
    }
    // 90 s on a real date: the difference of two large day counts still rounds exactly.
    const QDateTime start(QDate(2026, 12, 16), QTime(9, 5, 3));
    EXPECT_EQ(ElapsedMilliseconds(DateTimeToOleDate(start.addSecs(90)), DateTimeToOleDate(start)),
              90000);
    // An age too large for a 64-bit count and one that is not a number both yield no value, so a
    // caller has to test the result before using it.
    EXPECT_EQ(ElapsedMilliseconds(1e300, 0.0), std::nullopt);
    EXPECT_EQ(ElapsedMilliseconds(std::nan(""), 0.0), std::nullopt);
}

TEST(RunRecoveryArithmetic, ResumeStartTickWrapsLikeTheCounter) {
    // The start tick is the current tick minus the age, modulo 2^32: 5,000 - 90,000 = -85,000,
    // which becomes 4,294,967,296 - 85,000 = 4,294,882,296.
    EXPECT_EQ(ResumeStartTick(100'000u, 90'000), 10'000u);
    EXPECT_EQ(ResumeStartTick(5'000u, 90'000), 4'294'882'296u);
    // 50 days is more than one turn of the counter.
    const std::int64_t fiftyDays = 50LL * 86'400'000;
    // 50 days are 4,320,000,000 ms, which is 25,032,704 more than a full turn, and that remainder
    // is all a tick difference can give back. An old run therefore has to be recognised by its
    // age, before the age becomes a tick.
    EXPECT_EQ(tickDifference(1'000u, ResumeStartTick(1'000u, fiftyDays)),
              static_cast<std::int32_t>(static_cast<std::uint32_t>(fiftyDays)));
}

class RunRecoveryTest : public ::testing::Test {
protected:
    RunRecoveryTest() {
        // The program ended while a run was going: its START's stamp is stored and the
        // start-up has shown the recovery button.
        w.platform.registry.setValue(
            RunWindow::keyPath,
            RegistryValue::binaryDouble(QStringLiteral("StampTime"), DateTimeToOleDate(start)));
        w.sbRet->setVisible(true);
        // Only the wall clock tells that the run is 90 s old. With the counter at 5,000, a resumed
        // run of that age also crosses the counter's wrap.
        w.platform.wallClock.value = start.addSecs(90);
        w.platform.ticks.value = 5'000; // a fresh boot: the run began before the counter did
        // The start line carries the same time as the stamp and no stop follows it, so the run
        // counts as open. Tests that need splits or an earlier run extend or replace these lines.
        w.protocol->setLines({QStringLiteral("     Nr. : 3 Anna"),
                              QStringLiteral("H  Start : 00:00.00,00   9:05.03")});
    }

    // Answers the dialog with splitsTaken and "Erneuern" (or "Nein"), noting what it showed.
    void answerRecovery(int splitsTaken, bool resume) {
        whenModalShows<TFormTimer>([this, splitsTaken, resume](TFormTimer& dialog) {
            shownTime = dialog.strTimer->text();
            lapsMaximum = dialog.seLaps->maximum();
            cancelHasFocus = dialog.focusWidget() == dialog.bCancel;
            clockRunning = dialog.Clock->isActive();
            dialog.seLaps->setValue(splitsTaken);
            (resume ? dialog.bOK : dialog.bCancel)->click();
        });
        w.Drucker1->trigger();
    }

    const QDateTime start{QDate(2026, 12, 16), QTime(9, 5, 3)};
    RunWindow w;
    QString shownTime;
    // These three start at values the tests do not expect, so a handler that never ran shows up as
    // a failure.
    int lapsMaximum = -1;
    bool cancelHasFocus = false;
    bool clockRunning = false;
};

TEST_F(RunRecoveryTest, ResumedRunCountsFromItsFirstStart) {
    answerRecovery(0, true);
    EXPECT_EQ(shownTime, QStringLiteral("1.30,00"));
    EXPECT_EQ(lapsMaximum, TFormTimer::noLimitMaximumSplits);
    EXPECT_TRUE(cancelHasFocus);
    EXPECT_TRUE(clockRunning);
    EXPECT_FALSE(w.recovery->FormTimer()->Clock->isActive()) << "stopped when the dialog closed";

    EXPECT_TRUE(w.mStop->isEnabled());
    EXPECT_TRUE(w.Clock->isActive());
    // The window itself is not shown here, so isVisible() would be false in any case; isVisibleTo
    // asks whether the button would appear along with the window.
    EXPECT_FALSE(w.sbRet->isVisibleTo(&w.window));
    EXPECT_EQ(w.protocolLines().size(), 2) << "resuming writes no line";
    EXPECT_EQ(w.storedStamp(), DateTimeToOleDate(start)) << "the first START's stamp stays";

    w.platform.ticks.advance(1500);
    // No event loop runs at this point, so the clock's tick is delivered by hand: 90,000 + 1,500 =
    // 91,500 ms.
    w.controller->ClockTimer();
    EXPECT_EQ(w.shownTime(1), QStringLiteral("00:01.31,50"));
    w.mLAP->trigger();
    w.platform.ticks.advance(500);
    w.mStop->trigger();
    // The stop takes the next split number, and its lap runs from the split just taken: 92,000 -
    // 91,500 = 500 ms.
    EXPECT_EQ(w.protocolLines().mid(2), (QStringList{
                                            QStringLiteral("H  Split :     1.31,50   1.    0,00"),
                                            QStringLiteral("H  Stopp :     1.32,00   2.    0,50"),
                                        }));
}

TEST_F(RunRecoveryTest, ResumedRunContinuesItsSplitCount) {
    // The number entered in the dialog counts as splits already taken, even though the protocol
    // holds no split line, so the next one is number 3.
    answerRecovery(2, true);
    EXPECT_EQ(w.bLAP->text(), QStringLiteral("SPLIT 3"));
    EXPECT_EQ(w.controller->fields().SplitCount, 2);
    w.platform.ticks.advance(10'000);
    w.mLAP->trigger();
    // No split line in the protocol: the lap is measured from the recomputed start.
    EXPECT_EQ(w.protocolLines().constLast(), QStringLiteral("H  Split :     1.40,00   3. 1.40,00"));
}

TEST_F(RunRecoveryTest, FirstLapAfterResumeRunsFromTheLastSplitLine) {
    w.protocol->setLines(
        {QStringLiteral("     Nr. : 2 Otto"), QStringLiteral("H  Start : 00:00.00,00   8:00.00"),
         QStringLiteral("H  Split :     5.00,00   1.    0,00"),
         QStringLiteral("H  Stopp :     6.00,00   2. 1.00,00"), QString(),
         QStringLiteral("     Nr. : 3 Anna"), QStringLiteral("H  Start : 00:00.00,00   9:05.03"),
         QStringLiteral("H  Split :       20,00   1.    0,00"),
         QStringLiteral("A  Split :     1.05,43   2.   45,43")});
    answerRecovery(2, true);
    w.platform.ticks.advance(10'000);
    w.mLAP->trigger();
    // The lap is 100,000 - 65,430 = 34,570 ms. The times 5.00,00 and 6.00,00 belong to the earlier
    // run and must not be used, and the last split counts although its line begins with A instead
    // of H.
    EXPECT_EQ(w.protocolLines().constLast(), QStringLiteral("H  Split :     1.40,00   3.   34,57"));
}

TEST(ResumedRunText, TimeTextsReadBackAndOnlyTheLastRunsSplitsCount) {
    for (const int acc : {0, 1, 2})
        for (const std::int32_t ms : {0, 10, 990, 5000, 65430, 3723040, 36000000, 359999990}) {
            // The text is cut, not rounded: 65,430 ms reads back as 65,000, 65,400 and 65,430 for
            // acc 0, 1 and 2. The inputs are whole hundredths, so acc 2 loses nothing.
            const std::int32_t cut = acc == 0 ? ms / 1000 * 1000 : acc == 1 ? ms / 100 * 100 : ms;
            EXPECT_EQ(ReadProtocolTime(TimeToText(ms, acc))->milliseconds, cut)
                << ms << " ms at " << acc;
        }
    for (const char* text : {"", "x", "1:2:3", "1,234", "12.3.4"})
        EXPECT_EQ(ReadProtocolTime(QString::fromLatin1(text)), std::nullopt) << text;

    const QStringList stoppedRun = {QStringLiteral("H  Start : 00:00.00,00   8:00.00"),
                                    QStringLiteral("H  Split :     5.00,00   1.    0,00"),
                                    QString(), QStringLiteral("H  Start : 00:00.00,00   9:00.00")};
    EXPECT_EQ(LastSplitRunTime(stoppedRun), std::nullopt) << "the split of an earlier run";
    EXPECT_EQ(LastSplitRunTime({}), std::nullopt);
}

TEST_F(RunRecoveryTest, AStartTooLongAgoIsNotOfferedAndItsAgeIsShown) {
    const struct {
        qint64 secondsBack;
        const char* shownTime; // nullptr: not offered
    } cases[] = {
        {98 * 3600, "98:00.00,00"},
        {99 * 3600 + 1, nullptr},
        {100 * 3600 + 90, nullptr},       // would wrap to 1.30,00
        {30 * 86400 + 4 * 3600, nullptr}, // beyond a 32-bit millisecond count
    };
    // 100 hours and 90 s would look like a young run because the display counts hours modulo 100,
    // and 30 days and 4 hours are 2,606,400,000 ms, above the signed 32-bit limit of
    // 2,147,483,647. Both have to be caught on the full age, before it is narrowed or shown.
    for (const auto& c : cases) {
        w.platform.wallClock.value = start.addSecs(c.secondsBack);
        QString message;
        if (c.shownTime) {
            // Refusing leaves the stamp and the idle controls as they were, so the same window can
            // serve the next case.
            answerRecovery(0, false);
            EXPECT_EQ(shownTime, QString::fromLatin1(c.shownTime)) << c.secondsBack;
            continue;
        }
        whenModalShows<QMessageBox>([&message](QMessageBox& box) {
            message = box.text();
            box.accept();
        });
        w.Drucker1->trigger();
        EXPECT_TRUE(message.contains(QStringLiteral("zurück"))) << c.secondsBack;
        EXPECT_TRUE(w.mStart->isEnabled());
        EXPECT_EQ(w.storedStamp(), DateTimeToOleDate(start)) << "the stamp stays stored";
        EXPECT_TRUE(w.sbRet->isVisibleTo(&w.window));
    }
    EXPECT_EQ(TooOldToResumeText(30LL * 86'400'000 + 4 * 3'600'000),
              QStringLiteral("Der gespeicherte Start liegt 30 Tage und 4 Stunden zurück.\n"
                             "Ein Lauf über 99 Stunden kann nicht fortgesetzt werden."));
}

TEST_F(RunRecoveryTest, RefusedRecoveryCanBeOfferedAgainLater) {
    answerRecovery(0, false);
    EXPECT_TRUE(w.sbRet->isVisibleTo(&w.window));
    EXPECT_TRUE(w.mStart->isEnabled());
    EXPECT_FALSE(w.Clock->isActive());
    EXPECT_EQ(w.storedStamp(), DateTimeToOleDate(start));

    w.platform.wallClock.value = start.addSecs(150);
    // The age is worked out anew when the dialog opens again, so 150 s now give 2.30,00.
    answerRecovery(0, false);
    EXPECT_EQ(shownTime, QStringLiteral("2.30,00"));

    // Enter and Escape refuse as well: resuming takes a click on "Erneuern".
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        whenModalShows<TFormTimer>([key](TFormTimer& dialog) {
            dialog.seLaps->setValue(1);
            // The key goes to whichever widget has the focus. That is the refusing button, as
            // setValue on the spin box does not move the focus.
            QTest::keyClick(dialog.focusWidget(), key);
        });
        w.recovery->sbRetClick();
        EXPECT_TRUE(w.mStart->isEnabled()) << key;
        EXPECT_FALSE(w.recovery->FormTimer()->isVisible());
    }
}

TEST_F(RunRecoveryTest, SplitLimitCapsTheSplitsAlreadyTaken) {
    w.settings.SplitLimit = 4;
    answerRecovery(7, true);
    // The maximum is one below the limit, which leaves the fourth number for the stop. The 7 is
    // therefore clamped to 3, and with three splits taken only stopping remains possible.
    EXPECT_EQ(lapsMaximum, 3);
    EXPECT_EQ(w.controller->fields().SplitCount, 3);
    EXPECT_FALSE(w.mLAP->isEnabled());
    EXPECT_FALSE(w.bLAP->isEnabled());
    EXPECT_EQ(w.bLAP->text(), QStringLiteral("SPLIT"));
    EXPECT_TRUE(w.mStop->isEnabled());
}

TEST_F(RunRecoveryTest, WallClockSetBackStillGivesThePositiveTime) {
    w.platform.wallClock.value = start.addSecs(-90);
    answerRecovery(0, true);
    EXPECT_EQ(shownTime, QStringLiteral("1.30,00"));
}

TEST_F(RunRecoveryTest, DialogCountsOnWhileItIsOpen) {
    whenModalShows<TFormTimer>([this](TFormTimer& dialog) {
        w.platform.ticks.advance(2340);
        // Emits the timer's signal without waiting for it. The wall clock stands still here, so
        // the extra time can come only from the tick counter: 90,000 + 2,340 = 92,340 ms.
        QMetaObject::invokeMethod(dialog.Clock, "timeout");
        shownTime = dialog.strTimer->text();
        dialog.reject();
    });
    w.recovery->sbRetClick();
    EXPECT_EQ(shownTime, QStringLiteral("1.32,34"));
}

TEST_F(RunRecoveryTest, RecoveryDuringARunRederivesItsStart) {
    w.mStart->trigger(); // stores a new stamp: the run to be re-derived
    const std::uint32_t firstStart = w.controller->fields().StartTick;
    w.platform.wallClock.value = w.platform.wallClock.value.addSecs(60);
    w.platform.ticks.advance(59'000); // the counter lost a second against the wall clock
    const QStringList lines = w.protocolLines();
    answerRecovery(1, true);
    // The counter is at 64,000 and the wall clock says 60,000 ms have passed, so the start moves
    // from 5,000 to 4,000 and the run regains the lost second.
    EXPECT_EQ(w.controller->fields().StartTick, firstStart - 1000);
    EXPECT_EQ(w.controller->fields().SplitCount, 1);
    EXPECT_EQ(w.protocolLines(), lines);
}

TEST_F(RunRecoveryTest, NothingToOfferWithoutAnOpenRun) {
    const auto offerNothing = [this] {
        bool shown = false;
        // Should the dialog show after all, this closes it so that the test fails instead
        // of hanging; it dies with the check, so it can never answer a later dialog.
        QTimer closeAnyDialog;
        closeAnyDialog.setSingleShot(true);
        QObject::connect(&closeAnyDialog, &QTimer::timeout, [&shown] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = true;
                dialog->reject();
            }
        });
        // A zero interval fires as soon as an event loop runs, and here only an opened dialog
        // would run one. Without a dialog the click returns first and the timer is destroyed
        // unfired.
        closeAnyDialog.start(0);
        w.recovery->sbRetClick();
        return shown;
    };
    RunWindow fresh;
    fresh.platform.wallClock.value = start;
    EXPECT_FALSE(fresh.platform.registry.hasKey(RunWindow::keyPath));
    fresh.recovery->sbRetClick(); // no key: returns at once
    w.platform.registry.setValue(RunWindow::keyPath,
                                 RegistryValue::binaryDouble(QStringLiteral("StampTime"), 0.0));
    EXPECT_FALSE(offerNothing()) << "stamp 0";
    // The same value name now holds an integer instead of a binary double, so no stamp can be read
    // from it.
    w.platform.registry.setValue(RunWindow::keyPath,
                                 RegistryValue::dword(QStringLiteral("StampTime"), 1));
    EXPECT_FALSE(offerNothing()) << "unreadable stamp";
    EXPECT_TRUE(w.mStart->isEnabled());
}

} // namespace

namespace {

TEST_F(RunRecoveryTest, TheDialogShowsItsWholeCaptionAndTheRunItResumes) {
    w.protocol->AddProtocolLine(QStringLiteral("H  Split :     1.05,43   1.    0,00"));
    whenModalShows<TFormTimer>([](TFormTimer& dialog) {
        EXPECT_EQ(dialog.LabelRun->text(), QStringLiteral("Lauf Nr. 3 Anna, Start 9:05.03"));
        // The box is preset from the open run's split lines, here the one added above.
        EXPECT_EQ(dialog.seLaps->value(), 1);
        // A title bar also holds the window manager's buttons: three of them at most.
        const int buttons = 3 * dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight);
        QFont caption = QApplication::font("QMdiSubWindowTitleBar");
        caption.setBold(true);
        EXPECT_GE(dialog.width(),
                  QFontMetrics(caption).horizontalAdvance(dialog.windowTitle()) + buttons);
        dialog.bCancel->click();
    });
    w.Drucker1->trigger();
}

TEST(InterruptedRun, OnlyAnOpenLastRunIsOffered) {
    const QStringList open = {QStringLiteral("     Nr. : 4 "),
                              QStringLiteral("A  Start : 00:00.00,00  14:00.00")};
    // Dereferencing an empty optional is undefined, so the test has to end here if no run was
    // found.
    ASSERT_TRUE(InterruptedRun(open));
    EXPECT_EQ(InterruptedRunText(*InterruptedRun(open)),
              QStringLiteral("Lauf Nr. 4, Start 14:00.00"));
    // A stop line after the last start closes the run, and an empty protocol has no run at all.
    EXPECT_FALSE(InterruptedRun(open + QStringList{QStringLiteral("A  Stopp :     1.00,00")}));
    EXPECT_FALSE(InterruptedRun({}));
}

} // namespace
