// The event thread and its hand-over to the GUI thread, with the real thread and
// the fake device: what arrives, in which order, and how closing, nested event
// loops and throwing handlers get along with a thread that waits for the GUI.
#include "comms/TComPort.h"
#include "platform/TickCounter.h"
#include "support/ErrorReportRecorder.h"
#include "support/FakeSerialPorts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <semaphore>

using ::testing::ElementsAre;

namespace {

// Raises events on a fake serial line and checks which handlers of a real TComPort run, in which
// order and in what state of the port. The event thread takes the events from the line and waits
// while the GUI thread runs the handlers, be it in processLineEvents(), in a Qt event loop or
// inside Close(). The handlers write into the shared list handled, which most tests compare as a
// whole. An entry in during makes a handler close, reopen, throw or raise further edges while the
// event thread is waiting for it.
class ComEventThreadTest : public ::testing::Test {
protected:
    // line refers to an object made by serial, so serial has to be declared, and thus built,
    // before it. COM1 is the number a new TComPort starts with.
    ComEventThreadTest() : line(serial.addPort(1)) {
        port.setEvents(TEvent::evDSR);
        port.OnOpen = [this](QObject*) { handled.push_back("open"); };
        port.OnClose = [this](QObject*) { handled.push_back("close"); };
    }

    // Assigns a handler for each of the given events that records its name, checks
    // where it runs and then does whatever `during` holds for that name.
    void hook(std::initializer_list<const char*> names) {
        const std::map<std::string, TNotifyEvent*> handlers = {
            {"TxEmpty", &port.OnTxEmpty}, {"Break", &port.OnBreak}, {"Ring", &port.OnRing},
            {"CTS", &port.OnCTS},         {"DSR", &port.OnDSR},     {"RLSD", &port.OnRLSD},
            {"RxFlag", &port.OnRxFlag},   {"Error", &port.OnError},
        };
        for (const std::string name : names) {
            // OnRxChar also takes the number of queued bytes, so it does not fit the map of
            // TNotifyEvent and puts the count into the recorded name, as in "RxChar 3". An action
            // in during would need that full name.
            if (name == "RxChar") {
                port.OnRxChar = [this](QObject*, int inQue) {
                    record("RxChar " + std::to_string(inQue));
                };
                continue;
            }
            *handlers.at(name) = [this, name](QObject* sender) {
                EXPECT_EQ(sender, &port);
                record(name);
            };
        }
    }

    void record(const std::string& name) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        handled.push_back(name);
        // The action is copied and erased before it runs: erasing destroys the stored function,
        // and an action that runs an event loop or reopens the port may lead back here under the
        // same name, where it must find nothing.
        if (const auto action = during.find(name); action != during.end()) {
            const std::function<void()> once = action->second;
            during.erase(action);
            once();
        }
    }

    FakeSerialPorts serial;
    FakeSerialLine& line;
    // Both outlive the port, whose destruction closes it.
    std::vector<std::string> handled;
    std::map<std::string, std::function<void()>> during; // run once, inside the handler
    TComPort port{serial};
};

TEST_F(ComEventThreadTest, EachDsrEdgeAfterTheHandlerReturnedGivesOneOnDSR) {
    hook({"DSR"});
    port.Open();
    for (int edge = 0; edge < 6; ++edge) {
        line.setDsr(edge % 2 == 0);
        ASSERT_TRUE(serial.processLineEvents());
        EXPECT_EQ(std::count(handled.begin(), handled.end(), "DSR"), edge + 1);
    }
}

TEST_F(ComEventThreadTest, EdgesDuringAHandlerComeTogetherInTheNextWait) {
    port.setEvents(TEvent::evDSR | TEvent::evCTS);
    hook({"DSR", "CTS"});
    // The event thread waits until this handler returns, so the two DSR edges and the CTS edge
    // collect in the line. The next wait reports them as one set: CTS once and DSR once, in the
    // fixed order of the handlers.
    during["DSR"] = [this] {
        line.setDsr(false);
        line.setDsr(true);
        line.setModemStatus(ModemLines::Dsr | ModemLines::Cts);
    };
    port.Open();
    line.setDsr(true);
    ASSERT_TRUE(serial.processLineEvents());
    EXPECT_THAT(handled, ElementsAre("open", "DSR", "CTS", "DSR"));
}

TEST_F(ComEventThreadTest, OneWaitsEventsRunInTheFixedOrder) {
    port.setEvents(allEvents);
    hook({"RxChar", "TxEmpty", "Break", "Ring", "CTS", "DSR", "RxFlag", "RLSD", "Error"});
    port.Open();
    line.setQueuedBytes(3);
    // 0x01FF sets the nine event bits from RxChar, 0x0001, to Ring, 0x0100. The handlers do not
    // run in bit order: Break, 0x0040, comes before CTS, 0x0008.
    line.raiseEvents(0x01FF);
    ASSERT_TRUE(serial.processLineEvents());
    EXPECT_THAT(handled, ElementsAre("open", "RxChar 3", "TxEmpty", "Break", "Ring", "CTS", "DSR",
                                     "RxFlag", "RLSD", "Error"));
}

TEST_F(ComEventThreadTest, EventsWithoutHandlerCallNothing) {
    port.setEvents(allEvents);
    hook({"DSR"});
    port.Open();
    line.raiseEvents(0x01FF);
    ASSERT_TRUE(serial.processLineEvents());
    EXPECT_THAT(handled, ElementsAre("open", "DSR"));
    const std::vector<std::string> calls = serial.calls();
    // The queue length is needed only for OnRxChar, so without that handler the device is not
    // asked for it.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "queuedBytes"), 0);
}

TEST_F(ComEventThreadTest, CloseWhileAHandOverIsPendingRunsItOnceWithThePortStillOpen) {
    port.OnDSR = [this](QObject*) {
        handled.push_back(port.Connected() ? "DSR (connected)" : "DSR");
    };
    port.Open();
    line.setDsr(true);
    // The events have now left the line, but no event loop has run, so the hand-over still waits
    // for the GUI thread. Close() has to serve it itself; if it only waited for the event thread
    // to end, both threads would wait for each other.
    ASSERT_TRUE(line.waitUntilEventsTaken());
    port.Close();
    EXPECT_THAT(handled, ElementsAre("open", "DSR (connected)", "close"));

    line.setDsr(false);
    QCoreApplication::processEvents();
    EXPECT_THAT(handled, ElementsAre("open", "DSR (connected)", "close"));
}

TEST_F(ComEventThreadTest, CloseFromInsideAHandlerSkipsTheRestOfTheHandOver) {
    port.setEvents(TEvent::evDSR | TEvent::evCTS);
    hook({"CTS", "DSR"});
    during["CTS"] = [this] { port.Close(); };
    port.Open();
    // Both lines rise in one step and so come in one hand-over, CTS first; once that handler has
    // closed the port, the DSR part must be dropped.
    line.setModemStatus(ModemLines::Cts | ModemLines::Dsr);
    ASSERT_TRUE(serial.processLineEvents());
    EXPECT_THAT(handled, ElementsAre("open", "CTS", "close"));
    EXPECT_FALSE(port.Connected());
    EXPECT_FALSE(line.isOpen());
}

TEST_F(ComEventThreadTest, ReopenFromInsideAHandlerKeepsDeliveringEvents) {
    hook({"DSR"});
    // Open() on an open port closes it first, so "close" and "open" are recorded inside the first
    // DSR handler. The edge after it must then reach the reopened port.
    during["DSR"] = [this] { port.Open(); };
    port.Open();
    line.setDsr(true);
    ASSERT_TRUE(serial.processLineEvents());
    line.setDsr(false);
    ASSERT_TRUE(serial.processLineEvents());
    EXPECT_THAT(handled, ElementsAre("open", "DSR", "close", "open", "DSR"));
}

TEST_F(ComEventThreadTest, HandlersNeverOverlapEvenBehindANestedEventLoop) {
    hook({"DSR"});
    bool nestedLoopServedTimers = false;
    during["DSR"] = [&] {
        line.setDsr(false);
        // A modal dialog's loop: it serves everything else, but the edge just raised
        // must wait until this handler has returned.
        const QDeadlineTimer deadline(50);
        // The flag proves that the nested loop really ran; the order checked below would also hold
        // if processEvents() had served nothing.
        QTimer::singleShot(0, [&] { nestedLoopServedTimers = true; });
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        handled.push_back("nested loop done");
    };
    port.Open();
    line.setDsr(true);
    ASSERT_TRUE(serial.processLineEvents());
    EXPECT_TRUE(nestedLoopServedTimers);
    EXPECT_THAT(handled, ElementsAre("open", "DSR", "nested loop done", "DSR"));
}

TEST_F(ComEventThreadTest, CloseFromANestedEventLoopInsideAHandlerDoesNotDeadlock) {
    hook({"DSR"});
    during["DSR"] = [this] {
        line.setDsr(false);
        QEventLoop modal;
        // With modal as its context the timer dies with the loop, so the lambda cannot run on a
        // destroyed QEventLoop. Close() is called here beneath the very handler the event thread
        // is waiting for, and the edge raised above is no longer delivered.
        QTimer::singleShot(0, &modal, [&] {
            port.Close();
            modal.quit();
        });
        modal.exec();
    };
    port.Open();
    line.setDsr(true);
    ASSERT_TRUE(serial.processLineEvents());
    QCoreApplication::processEvents();
    EXPECT_THAT(handled, ElementsAre("open", "DSR", "close"));
    EXPECT_FALSE(line.isOpen());
}

TEST_F(ComEventThreadTest, ThrowingHandlerIsReportedAndTheThreadGoesOn) {
    ErrorReportRecorder errors;
    hook({"DSR"});
    // The action is used up by its first run, so the second DSR edge is handled normally and shows
    // that the thread survived the exception.
    during["DSR"] = [] { throw EComState("Handler failed"); };
    port.Open();
    line.setDsr(true);
    ASSERT_TRUE(serial.processLineEvents());
    line.setDsr(false);
    ASSERT_TRUE(serial.processLineEvents());
    EXPECT_THAT(handled, ElementsAre("open", "DSR", "DSR"));
    EXPECT_EQ(errors.messages, QStringList{QStringLiteral("Handler failed")});
    port.Close();
    EXPECT_EQ(handled.back(), "close");
}

TEST_F(ComEventThreadTest, HandlerThrowingDuringCloseIsReportedAndCloseCompletes) {
    ErrorReportRecorder errors;
    hook({"DSR"});
    during["DSR"] = [] { throw EComState("Handler failed"); };
    port.Open();
    line.setDsr(true);
    ASSERT_TRUE(line.waitUntilEventsTaken());
    // Close() runs the waiting hand-over and with it the throwing handler. If the exception left
    // Close(), OnClose would not be called and the line would stay open.
    port.Close();
    EXPECT_THAT(handled, ElementsAre("open", "DSR", "close"));
    EXPECT_EQ(errors.messages, QStringList{QStringLiteral("Handler failed")});
    EXPECT_FALSE(line.isOpen());
}

TEST_F(ComEventThreadTest, FailedWaitEndsTheThreadSilentlyAndThePortStaysOpen) {
    hook({"DSR"});
    // The first wait already fails, so nobody is left to take the DSR edge raised below. Neither
    // an exception nor OnClose tells of it: Connected() stays true until Close(), which still has
    // to purge and close the device.
    serial.fail(SerialCall::Wait, EINVAL);
    port.Open();
    ASSERT_TRUE(serial.processLineEvents());
    line.setDsr(true);
    ASSERT_TRUE(serial.processLineEvents());
    EXPECT_TRUE(port.Connected());
    EXPECT_THAT(handled, ElementsAre("open"));
    port.Close();
    const std::vector<std::string> calls = serial.callsWithoutWaits();
    EXPECT_THAT(std::vector(calls.end() - 2, calls.end()), ElementsAre("purge 0x000a", "close"));
}

// An unplugged adapter: the port closes itself, says so, looks for the device
// without opening anything while it is away, and reopens it when it is back.
TEST_F(ComEventThreadTest, UnpluggedDeviceClosesThePortAndIsReopenedWhenBack) {
    hook({"DSR"});
    port.OnDeviceLost = [this](QObject*) { handled.push_back("lost"); };
    port.OnDeviceBack = [this](QObject*) { handled.push_back("back"); };
    port.Open();
    line.unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return port.Missing(); })) << "the hand-over of the loss";
    EXPECT_THAT(handled, ElementsAre("open", "close", "lost"));
    EXPECT_FALSE(port.Connected());
    EXPECT_TRUE(port.Missing());
    EXPECT_FALSE(line.isOpen());

    serial.clearCalls();
    port.LookForReturnedDevice();
    EXPECT_TRUE(port.Missing());
    EXPECT_TRUE(serial.calls().empty()) << "looking opens nothing";

    line.plugIn();
    port.LookForReturnedDevice();
    EXPECT_THAT(handled, ElementsAre("open", "close", "lost", "open", "back"));
    EXPECT_TRUE(port.Connected());
    EXPECT_FALSE(port.Missing());
    line.setDsr(true);
    ASSERT_TRUE(serial.processLineEvents());
    EXPECT_EQ(handled.back(), "DSR");
}

TEST_F(ComEventThreadTest, CloseEndsTheLookingForAMissingDevice) {
    port.Open();
    line.unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return port.Missing(); }));
    // The loss has already closed the device; this call only ends the search, so the adapter
    // plugged in afterwards is left alone.
    port.Close();
    EXPECT_FALSE(port.Missing());
    line.plugIn();
    port.LookForReturnedDevice();
    EXPECT_FALSE(port.Connected());
}

// The handlers see the time and the line state of the edge as the event thread
// saw them, not as they are when the GUI thread gets round to it.
TEST_F(ComEventThreadTest, HandlersSeeTheTickAndStatusOfTheirEdge) {
    // Tells when the event thread has read it.
    class ObservedTicks final : public TickCounter {
    public:
        std::uint32_t now() const override {
            // The value is read before the semaphore is released, so the GUI thread can change it
            // afterwards without altering the tick already taken.
            const std::uint32_t tick = value;
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                readByEventThread.release();
            return tick;
        }
        std::atomic<std::uint32_t> value = 0;
        mutable std::counting_semaphore<> readByEventThread{0};
    } ticks;
    TComPort timedPort(serial, ticks);
    timedPort.setPort(2);
    serial.addPort(2);
    timedPort.setEvents(TEvent::evDSR);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> seen;
    timedPort.OnDSR = [&](QObject*) {
        seen.emplace_back(timedPort.EventTick(), timedPort.EventModemStatus());
    };
    timedPort.Open();
    ticks.value = 5000;
    serial.line(2).setDsr(true);
    ASSERT_TRUE(ticks.readByEventThread.try_acquire_for(std::chrono::seconds(5)));
    ticks.value = 5100; // the GUI thread was busy meanwhile
    // The line reads 0 before the first hand-over is served, yet the first report must still carry
    // Dsr and 5000. This second change may add a report of its own, which is why only front() is
    // compared.
    serial.line(2).setModemStatus(0);
    ASSERT_TRUE(serial.processLineEvents());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), std::make_pair(5000u, ModemLines::Dsr));
    EXPECT_EQ(timedPort.EventTick(), 5100u) << "outside a hand-over: now";
}

TEST_F(ComEventThreadTest, WaitCompletingWithFailureIsSkippedAndTheNextOneServes) {
    hook({"DSR"});
    // The error hits one wait result only: the first edge is lost with it, then the thread waits
    // again and serves the second.
    serial.fail(SerialCall::WaitResult, 31, 1);
    port.Open();
    line.setDsr(true);
    ASSERT_TRUE(serial.processLineEvents());
    EXPECT_THAT(handled, ElementsAre("open"));
    line.setDsr(false);
    ASSERT_TRUE(serial.processLineEvents());
    EXPECT_THAT(handled, ElementsAre("open", "DSR"));
}

} // namespace
