// The POSIX wait for modem-line events: which changes it reports, its fallback
// for drivers without TIOCMIWAIT, and its cancellation by signal.
#include "platform/serial/PosixSerialEventWait.h"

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

// The mask holds DSR and CTS only, so ring and carrier changes must not end a wait in these tests.
class PosixSerialEventWaitTest : public ::testing::Test {
protected:
    PosixSerialEventWaitTest() { wait.setEventMask(SerialEvents::Dsr | SerialEvents::Cts); }

    std::future<SerialWaitResult> waitInBackground() {
        // Needs launch::async: a deferred task would not start until get(), and wait_for would
        // never report it ready.
        return std::async(std::launch::async, [this] { return wait.wait(); });
    }

    static SerialWaitResult resultOf(std::future<SerialWaitResult>& pending) {
        EXPECT_EQ(pending.wait_for(5s), std::future_status::ready) << "the wait did not end";
        return pending.get();
    }

    // Declared before the wait, which keeps a reference to it: built first, destroyed last.
    FakeSerialModemIo io;
    PosixSerialEventWait wait{io};
};

TEST_F(PosixSerialEventWaitTest, ModemBitsMapToTheStatusWord) {
    // CTS 0x10, DSR 0x20, ring 0x40 and carrier 0x80 add up to 0xF0. DTR is an output and adds
    // nothing.
    EXPECT_EQ(modemStatusOfLines(TIOCM_CTS | TIOCM_DSR | TIOCM_RNG | TIOCM_CD | TIOCM_DTR), 0xF0u);
    EXPECT_EQ(modemStatusOfLines(TIOCM_DSR), ModemLines::Dsr);
    // RxChar belongs to no modem line, so it drops out of the line mask.
    EXPECT_EQ(linesOfEventMask(SerialEvents::Dsr | SerialEvents::RxChar), TIOCM_DSR);
    // The changed bits are 0x20 ^ 0x90 = 0xB0: DSR fell while CTS and carrier rose. Falling and
    // rising edges count alike.
    EXPECT_EQ(eventsOfStatusChange(0x20, 0x90),
              SerialEvents::Dsr | SerialEvents::Cts | SerialEvents::Rlsd);
}

TEST_F(PosixSerialEventWaitTest, ReportsTheLinesOfTheMaskThatChanged) {
    auto pending = waitInBackground();
    io.change(TIOCM_DSR);
    EXPECT_EQ(resultOf(pending).events, SerialEvents::Dsr);

    // The second wait compares with the state the first one reported, so DSR, still on, is not
    // reported again.
    pending = waitInBackground();
    io.change(TIOCM_DSR | TIOCM_RNG); // ring is not in the mask
    io.change(TIOCM_DSR | TIOCM_RNG | TIOCM_CTS);
    const SerialWaitResult result = resultOf(pending);
    EXPECT_EQ(result.outcome, Outcome::Occurred);
    EXPECT_EQ(result.events, SerialEvents::Cts);
}

TEST_F(PosixSerialEventWaitTest, ChangeWhileNobodyWaitsIsReportedAtOnce) {
    // Set without a wake-up and after the mask was chosen. The wait must compare with the state
    // known before it began, and do so before it blocks, hence no driver call below.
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
    // The first sleep proves that the fallback has started; a line set earlier could be found by
    // the first look, and polling would go untested.
    while (io.sleeps == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    io.lines = TIOCM_DSR;
    EXPECT_EQ(resultOf(pending).events, SerialEvents::Dsr);
    EXPECT_EQ(wait.method(), SerialWaitMethod::Polling);
    EXPECT_EQ(io.waitCalls, 1) << "asked once, then only read";
}

// The kernel's wait starts counting when it is entered: an edge just before that
// does not wake it. The bounded wait looks again and finds it all the same.
TEST_F(PosixSerialEventWaitTest, EdgeBeforeTheDriversWaitIsFoundAtTheNextWakeUp) {
    // The fake is shared by both rounds: DSR goes on in the first and off in the second, so the
    // expected status is taken from io.lines and the call count is compared with its value at the
    // start of the round.
    for (const bool counters : {true, false}) {
        io.supportsCounters = counters;
        PosixSerialEventWait edgeWait(io);
        edgeWait.setEventMask(SerialEvents::Dsr);
        const int callsBefore = io.waitCalls;
        auto pending = std::async(std::launch::async, [&] { return edgeWait.wait(); });
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        // Holds the edge back until the driver's wait has been called, so that the look before it
        // cannot find the change.
        while (io.waitCalls == callsBefore && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        io.setLines(io.lines ^ TIOCM_DSR); // no wake-up
        ASSERT_EQ(pending.wait_for(5s), std::future_status::ready) << "counters " << counters;
        const SerialWaitResult result = pending.get();
        EXPECT_EQ(result.outcome, Outcome::Occurred);
        EXPECT_EQ(result.events, SerialEvents::Dsr);
        EXPECT_EQ(result.status & ModemLines::Dsr, io.lines & TIOCM_DSR ? ModemLines::Dsr : 0u);
        EXPECT_EQ(edgeWait.method(), counters ? SerialWaitMethod::ModemEventsWithCounters
                                              : SerialWaitMethod::ModemEventsWithLineStates);
    }
}

// A beam break shorter than the time between two looks: the counters still show
// both edges, each reported with the state it left.
TEST_F(PosixSerialEventWaitTest, PulseBetweenTwoLooksGivesBothEdgesFromTheCounters) {
    // DSR makes two edges and CTS one. Lined up at the end, that gives two statuses: DSR on alone,
    // then DSR off together with CTS on. The first wait returns one and the second the other, with
    // no call to the driver's wait.
    io.setLines(TIOCM_DSR);
    io.setLines(0);
    io.setLines(TIOCM_CTS);
    // Edges of different lines are lined up at the end: CTS's one edge is the last.
    SerialWaitResult first = wait.wait();
    EXPECT_EQ(first.events, SerialEvents::Dsr);
    EXPECT_EQ(first.status, ModemLines::Dsr);
    SerialWaitResult second = wait.wait();
    EXPECT_EQ(second.events, SerialEvents::Dsr | SerialEvents::Cts);
    EXPECT_EQ(second.status, ModemLines::Cts);
    EXPECT_EQ(io.waitCalls, 0);
}

// The last status is the state now, and the earlier ones follow by toggling the line backwards.
// With three edges and DSR now on, that reads on, off, on. The difference of the counters tells
// how many edges there were, but a state that differs counts as at least one edge even if the
// counters stand still.
TEST(PosixSerialEdgeHistory, StatusesBetweenTwoLooks) {
    const ModemLineCounters zero;
    const auto dsr = [](std::uint32_t edges) {
        ModemLineCounters counters;
        counters.dsr = edges;
        return counters;
    };
    const std::uint32_t D = ModemLines::Dsr;
    const struct {
        const char* name;
        std::uint32_t before, after;
        // Empty when the driver keeps no counters; then only the two states can be compared.
        std::optional<ModemLineCounters> countersBefore, countersAfter;
        std::vector<std::uint32_t> statuses;
    } cases[] = {
        {"no change", D, D, zero, zero, {}},
        {"one edge", 0, D, zero, dsr(1), {D}},
        {"pulse", 0, 0, zero, dsr(2), {D, 0}},
        {"three edges", 0, D, zero, dsr(3), {D, 0, D}},
        {"many edges: the last four", D, D, zero, dsr(10), {0, D, 0, D}},
        {"counter wraps", 0, D, dsr(0xFFFFFFFF), dsr(0), {D}},
        {"state changed before its count", 0, D, zero, zero, {D}},
        {"without counters a pulse is unseen", 0, 0, std::nullopt, std::nullopt, {}},
        {"without counters a change is one edge", D, 0, std::nullopt, std::nullopt, {0}},
        {"line outside the mask", ModemLines::Cts, 0, zero, zero, {}},
    };
    // The wrap case relies on unsigned subtraction: 0 - 0xFFFFFFFF is 1, a single edge.
    for (const auto& c : cases)
        EXPECT_EQ(statusesBetween(c.before, c.after, c.countersBefore, c.countersAfter,
                                  SerialEvents::Dsr),
                  c.statuses)
            << c.name;
}

TEST_F(PosixSerialEventWaitTest, UnpluggedDeviceFailsTheWaitWithItsCode) {
    auto pending = waitInBackground();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The error is set only once the driver's wait has been called, so it strikes a wait under way
    // and not the first read of the lines.
    while (io.waitCalls == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    io.readError = EIO;
    const SerialWaitResult result = resultOf(pending);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.error, EIO);
    // The code must come through unchanged, since isDeviceGone decides by it.
    EXPECT_TRUE(isDeviceGone(result.error));
}

TEST_F(PosixSerialEventWaitTest, UnreadableLinesFailTheWaitWithTheirCode) {
    io.readError = ENOTTY;
    const SerialWaitResult result = wait.wait();
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.error, ENOTTY);
}

TEST_F(PosixSerialEventWaitTest, CancelBeforeTheWaitEndsEveryWaitAtOnce) {
    // A cancel is not used up by the wait it ends: the second wait returns at once as well.
    wait.cancel();
    EXPECT_EQ(wait.wait().outcome, Outcome::Cancelled);
    EXPECT_EQ(wait.wait().outcome, Outcome::Cancelled);
    EXPECT_EQ(io.waitCalls, 0);
}

// The cancel lands anywhere: before the blocking call is entered, inside it, or
// while the lines are read. Wherever it lands, the wait ends.
TEST(PosixSerialEventWaitCancel, EndsABlockedOrPollingWaitWhereverItLands) {
    // The fixed seed repeats the same spin counts in every run; where the cancel lands still
    // depends on the scheduler.
    std::mt19937 random(6);
    for (const bool blocking : {true, false}) {
        for (int round = 0; round < 200; ++round) {
            FakeSerialModemIo io;
            io.supportsWait = blocking;
            PosixSerialEventWait wait(io);
            wait.setEventMask(SerialEvents::Dsr);
            // The task uses the locals by reference. The future is declared after them, so it is
            // destroyed first, and its destructor waits for the task to end.
            auto pending = std::async(std::launch::async, [&] { return wait.wait(); });
            for (auto spin = random() % 2000; spin > 0; --spin)
                std::this_thread::yield();
            wait.cancel();
            ASSERT_EQ(pending.wait_for(5s), std::future_status::ready)
                << (blocking ? "blocking" : "polling") << " round " << round;
            EXPECT_EQ(pending.get().outcome, Outcome::Cancelled);
        }
    }
}

// An empty handler is needed: SIGUSR1 would end the process by default, and an ignored signal
// would not interrupt the call.
void ignoreSignal(int) {}

TEST_F(PosixSerialEventWaitTest, OtherSignalsDoNotEndTheWait) {
    struct sigaction action {
    }, previous{};
    action.sa_handler = &ignoreSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, &previous); // no SA_RESTART: the read returns EINTR

    std::promise<SerialWaitResult> done;
    // A plain thread, because pthread_kill needs its native handle.
    std::thread waiter([&] { done.set_value(wait.wait()); });
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (io.waitCalls < 2 && std::chrono::steady_clock::now() < deadline) {
        // Sent again each millisecond, since a signal that arrives before the blocking call is
        // entered interrupts nothing.
        pthread_kill(waiter.native_handle(), SIGUSR1);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_GE(io.waitCalls, 2) << "the interrupted call was made again";
    io.change(TIOCM_DSR);
    auto result = done.get_future();
    EXPECT_EQ(resultOf(result).events, SerialEvents::Dsr);
    // Joined before the old action is put back: a SIGUSR1 still pending for this thread must meet
    // the empty handler.
    waiter.join();
    sigaction(SIGUSR1, &previous, nullptr);
}

} // namespace
