// The dead-time lock on its own lamp and label.
#include "comms/DeadTimeLock.h"

#include "controls/TLed.h"

#include <QLabel>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Checks when DeadTimeLock runs its timer and what it shows meanwhile on a real TLed and QLabel.
// No test waits for the timer: the dead times are far longer than a test, and expiry is played by
// calling TimerGesperrtTimer() directly. The running lock and the display are separate states, so
// the tests look at isLocked() and shownLocked() separately.
class DeadTimeLockTest : public ::testing::Test {
protected:
    DeadTimeLockTest() { lock.setBarrierConnected(true); }

    // Must stay declared before lock, so that lock is destroyed first. As the Qt parent, panel
    // deletes the lamp and the label, and would also try to delete the member lock if that still
    // existed.
    QWidget panel;
    TLed* LedSignal = new TLed(&panel);
    QLabel* LabelGesperrt = new QLabel(&panel);
    DeadTimeLock lock{LedSignal, LabelGesperrt, &panel};

    bool shownLocked() const {
        return LedSignal->ledColor() == TLed::LedColor::Red &&
               LabelGesperrt->text() == QStringLiteral("Gesperrt");
    }
};

TEST_F(DeadTimeLockTest, WithoutADeadTimeNothingLocks) {
    lock.showFree();
    lock.lockForRun();
    lock.lock();
    EXPECT_FALSE(lock.isLocked());
    EXPECT_EQ(LedSignal->ledColor(), TLed::LedColor::Green);
    EXPECT_EQ(LabelGesperrt->text(), QStringLiteral("Frei"));
}

TEST_F(DeadTimeLockTest, ARunningLockIsRestartedOnlyByTheStartOfARun) {
    lock.setDeadTime(60'000);
    lock.lock();
    EXPECT_TRUE(lock.isLocked());
    EXPECT_TRUE(shownLocked());
    const int left = lock.timer().remainingTime();
    // Only the display turns free while the timer runs on, so a lock() that started anew would
    // show itself by turning the lamp red again.
    lock.showFree(); // Auto chosen during the lock
    lock.lock();
    EXPECT_FALSE(shownLocked()) << "a running lock is neither restarted nor shown again";
    EXPECT_LE(lock.timer().remainingTime(), left);
    lock.lockForRun();
    EXPECT_TRUE(shownLocked());
    EXPECT_TRUE(lock.isLocked());
}

TEST_F(DeadTimeLockTest, ExpiryEndsTheLockAndLeavesTheLampToTheBarrier) {
    lock.setDeadTime(60'000);
    lock.lockForRun();
    QSignalSpy expired(&lock, &DeadTimeLock::expired);
    lock.TimerGesperrtTimer();
    EXPECT_EQ(expired.count(), 1);
    EXPECT_FALSE(lock.isLocked());
    EXPECT_TRUE(shownLocked()) << "only the barrier knows whether to show it free";
}

// The start of a run by hand still runs the lock, but a lamp without a barrier
// behind it neither locks nor frees: it says that there is none.
TEST_F(DeadTimeLockTest, WithoutABarrierTheLampSaysSoWhateverTheLockDoes) {
    lock.setDeadTime(60'000);
    lock.setBarrierConnected(false);
    const auto shownNoBarrier = [this] {
        return LedSignal->ledColor() == TLed::LedColor::Off &&
               LabelGesperrt->text() == QStringLiteral("Keins");
    };
    EXPECT_TRUE(shownNoBarrier());
    lock.lockForRun();
    EXPECT_TRUE(lock.isLocked());
    EXPECT_TRUE(shownNoBarrier());
    lock.showFree();
    lock.TimerGesperrtTimer();
    EXPECT_TRUE(shownNoBarrier());

    lock.setBarrierConnected(true);
    // The lock has expired by now, yet showLocked() turns the lamp red: the display does not
    // depend on a running timer.
    lock.showLocked();
    EXPECT_TRUE(shownLocked());
}

TEST_F(DeadTimeLockTest, HandEditedDeadTimeBeyondATimerWaitsAsLongAsItCan) {
    // A QTimer interval of this kind is an int of milliseconds, so 4294967295 is cut to
    // 2147483647, about 24.8 days; a plain conversion would give -1.
    lock.setDeadTime(std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(lock.deadTime(), std::numeric_limits<int>::max());
    EXPECT_TRUE(lock.timer().isSingleShot());
    EXPECT_EQ(lock.timer().timerType(), Qt::PreciseTimer);
}

} // namespace
