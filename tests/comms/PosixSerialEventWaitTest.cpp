// The POSIX wait for modem-line events: which changes it reports, its fallback
// for drivers without TIOCMIWAIT, and its cancellation by signal.
#include "platform/PosixSerialEventWait.h"

#include "support/FakeSerialModemIo.h"

#include <chrono>
#include <csignal>
#include <future>
#include <gtest/gtest.h>
#include <random>
#include <sys/ioctl.h>
#include <thread>

namespace {

using Outcome = SerialWaitResult::Outcome;
using namespace std::chrono_literals;

// Runs PosixSerialEventWait against fake modem lines, mostly on a second thread because wait()
// blocks until something happens. The test thread meanwhile changes the lines, cancels or sends
// signals, then collects the result through a future with a time limit. The wait remembers the
// line states between calls and reports what changed since, and the counters in io tell whether it
// blocked or polled.
class PosixSerialEventWaitTest : public ::testing::Test {
protected:
    PosixSerialEventWaitTest() { wait.setEventMask(SerialEvents::Dsr | SerialEvents::Cts); }

    std::future<SerialWaitResult> waitInBackground() {
        // launch::async forces a thread of its own; a deferred task would start only in get(), and
        // wait_for() would not report it as ready.
        return std::async(std::launch::async, [this] { return wait.wait(); });
    }

    static SerialWaitResult resultOf(std::future<SerialWaitResult>& pending) {
        EXPECT_EQ(pending.wait_for(5s), std::future_status::ready) << "the wait did not end";
        return pending.get();
    }

    FakeSerialModemIo io;
    PosixSerialEventWait wait{io};
};

TEST_F(PosixSerialEventWaitTest, ModemBitsMapToTheStatusWord) {
    // CTS 0x10, DSR 0x20, ring 0x40 and carrier 0x80 add up to 0xF0; DTR is an output of the
    // computer and adds nothing.
    EXPECT_EQ(modemStatusOfLines(TIOCM_CTS | TIOCM_DSR | TIOCM_RNG | TIOCM_CD | TIOCM_DTR), 0xF0u);
    EXPECT_EQ(modemStatusOfLines(TIOCM_DSR), ModemLines::Dsr);
    EXPECT_EQ(linesOfEventMask(SerialEvents::Dsr | SerialEvents::RxChar), TIOCM_DSR);
    // 0x20 and 0x90 differ in 0xB0: DSR fell while CTS and carrier rose, and a fall counts like a
    // rise.
    EXPECT_EQ(eventsOfStatusChange(0x20, 0x90),
              SerialEvents::Dsr | SerialEvents::Cts | SerialEvents::Rlsd);
}

TEST_F(PosixSerialEventWaitTest, ReportsTheLinesOfTheMaskThatChanged) {
    auto pending = waitInBackground();
    io.change(TIOCM_DSR);
    EXPECT_EQ(resultOf(pending).events, SerialEvents::Dsr);

    pending = waitInBackground();
    io.change(TIOCM_DSR | TIOCM_RNG); // ring is not in the mask
    // DSR was reported by the first wait and is still on, so CTS is the only news.
    io.change(TIOCM_DSR | TIOCM_RNG | TIOCM_CTS);
    const SerialWaitResult result = resultOf(pending);
    EXPECT_EQ(result.outcome, Outcome::Occurred);
    EXPECT_EQ(result.events, SerialEvents::Cts);
}

TEST_F(PosixSerialEventWaitTest, ChangeWhileNobodyWaitsIsReportedAtOnce) {
    io.lines = TIOCM_DSR;
    const SerialWaitResult result = wait.wait();
    EXPECT_EQ(result.outcome, Outcome::Occurred);
    EXPECT_EQ(result.events, SerialEvents::Dsr);
    EXPECT_EQ(io.waitCalls, 0);
}

TEST_F(PosixSerialEventWaitTest, DriverWithoutTiocmiwaitIsReadEveryMillisecond) {
    io.supportsWait = false;
    auto pending = waitInBackground();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // One sleep shows that the wait has fallen back to polling. Only then is the line set, and
    // directly, as there is no blocked call to wake.
    while (io.sleeps == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    io.lines = TIOCM_DSR;
    EXPECT_EQ(resultOf(pending).events, SerialEvents::Dsr);
    EXPECT_TRUE(wait.isPolling());
    EXPECT_EQ(io.waitCalls, 1) << "asked once, then only read";
}

TEST_F(PosixSerialEventWaitTest, UnreadableLinesFailTheWaitWithTheirCode) {
    io.readError = ENOTTY;
    const SerialWaitResult result = wait.wait();
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.error, ENOTTY);
}

TEST_F(PosixSerialEventWaitTest, CancelBeforeTheWaitEndsEveryWaitAtOnce) {
    // The cancel sticks: it ends both waits that follow, before either enters the blocking call.
    wait.cancel();
    EXPECT_EQ(wait.wait().outcome, Outcome::Cancelled);
    EXPECT_EQ(wait.wait().outcome, Outcome::Cancelled);
    EXPECT_EQ(io.waitCalls, 0);
}

// The cancel lands anywhere: before the blocking call is entered, inside it, or
// while the lines are read. Wherever it lands, the wait ends.
TEST(PosixSerialEventWaitCancel, EndsABlockedOrPollingWaitWhereverItLands) {
    std::mt19937 random(6);
    for (const bool blocking : {true, false}) {
        for (int round = 0; round < 200; ++round) {
            FakeSerialModemIo io;
            io.supportsWait = blocking;
            PosixSerialEventWait wait(io);
            wait.setEventMask(SerialEvents::Dsr);
            auto pending = std::async(std::launch::async, [&] { return wait.wait(); });
            // The fixed seed repeats the same sequence of delays, 0 to 1999 yields, which spread
            // the cancel over the phases of the wait.
            for (auto spin = random() % 2000; spin > 0; --spin)
                std::this_thread::yield();
            wait.cancel();
            ASSERT_EQ(pending.wait_for(5s), std::future_status::ready)
                << (blocking ? "blocking" : "polling") << " round " << round;
            EXPECT_EQ(pending.get().outcome, Outcome::Cancelled);
        }
    }
}

// An empty handler is needed because a signal set to SIG_IGN would not interrupt the blocked call.
void ignoreSignal(int) {}

TEST_F(PosixSerialEventWaitTest, OtherSignalsDoNotEndTheWait) {
    struct sigaction action {
    }, previous{};
    action.sa_handler = &ignoreSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, &previous); // no SA_RESTART: the read returns EINTR

    std::promise<SerialWaitResult> done;
    // Unlike std::async, a std::thread gives out the handle that pthread_kill() needs.
    std::thread waiter([&] { done.set_value(wait.wait()); });
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (io.waitCalls < 2 && std::chrono::steady_clock::now() < deadline) {
        pthread_kill(waiter.native_handle(), SIGUSR1);
        std::this_thread::sleep_for(1ms);
    }
    // An ASSERT would return from here and destroy a thread that is still joinable, which ends the
    // program.
    EXPECT_GE(io.waitCalls, 2) << "the interrupted call was made again";
    io.change(TIOCM_DSR);
    auto result = done.get_future();
    EXPECT_EQ(resultOf(result).events, SerialEvents::Dsr);
    waiter.join();
    sigaction(SIGUSR1, &previous, nullptr);
}

} // namespace
