// The real serial port component and POSIX layer on the virtual light barrier: a
// pseudo-terminal whose modem calls the preloaded library answers the way the
// kernel's serial drivers do.
#include "comms/ProbePorts.h"
#include "comms/TComPort.h"
#include "platform/serial/PosixSerialPorts.h"
#include "support/VirtualBarrier.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int barrierPort = 7;

// Members are built in the order they are declared, and the order matters: the lock folder comes
// from barrier, ports takes it together with the temporary folders, and port is built on ports.
class VirtualBarrierPortTest : public ::testing::Test {
protected:
    VirtualBarrierPortTest() {
        port.setPort(barrierPort);
        port.setEvents(TEvent::evDSR);
        // Each delivered event is kept with the moment and modem status of its handling, so a test
        // can check later how many events came, how late and in which state.
        port.OnDSR = [this](QObject*) {
            handled.push_back({Clock::now(), port.EventModemStatus()});
        };
    }

    // A fatal failure here makes gtest skip the test body, so no test runs against an inactive
    // barrier.
    void SetUp() override {
        ASSERT_TRUE(barrier.isActive()) << "needs the virtual barrier library in LD_PRELOAD";
    }

    // qWaitFor keeps processing Qt events between its looks at the condition, and gives up with
    // false after 5000 ms.
    bool waitUntil(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, 5000);
    }

    struct Handled {
        Clock::time_point when;
        std::uint32_t status;
    };

    VirtualBarrier barrier{barrierPort};
    QTemporaryDir systemFolders;
    PosixSerialPorts ports{{systemFolders.path() + QStringLiteral("/tty"),
                            systemFolders.path() + QStringLiteral("/by-id"),
                            {barrier.lockFolder()}}};
    TComPort port{ports};
    std::vector<Handled> handled;
};

// The kernel's wait notes the counters when it is entered, so this edge does not
// wake it; the bounded wait finds it at its next look.
TEST_F(VirtualBarrierPortTest, EdgeAtTheEntryOfTheWaitGivesItsEventWithin50ms) {
    port.Open();
    EXPECT_EQ(port.WaitMethod(), SerialWaitMethod::ModemEventsWithCounters);
    EXPECT_TRUE(barrier.dtr()) << "DTR powers the barrier while the port is open";
    for (int edge = 0; edge < 5; ++edge) {
        barrier.edgeAtNextWaitEntry();
        // The next edge is armed only after this one was handled, so back() and lastEdge() below
        // belong to the same edge.
        ASSERT_TRUE(waitUntil([&] { return handled.size() == std::size_t(edge + 1); }))
            << "edge " << edge << " lost";
        // The time stamp comes from the handler itself, so the delay until waitUntil notices the
        // new entry does not count.
        const auto latency = handled.back().when - barrier.lastEdge();
        EXPECT_LT(latency, 50ms) << "edge " << edge;
        EXPECT_EQ(handled.back().status & ModemLines::Dsr, barrier.dsr() ? ModemLines::Dsr : 0u);
    }
}

TEST_F(VirtualBarrierPortTest, EveryEdgeOfABeamBreakIsReportedWithItsState) {
    port.Open();
    barrier.setDsr(true);
    barrier.setDsr(false); // before the event thread could look
    // The line is already back where it started, so a look at its level alone would find nothing;
    // two entries are expected all the same.
    ASSERT_TRUE(waitUntil([&] { return handled.size() == 2; }));
    EXPECT_EQ(handled[0].status & ModemLines::Dsr, ModemLines::Dsr);
    EXPECT_EQ(handled[1].status & ModemLines::Dsr, 0u);
}

TEST_F(VirtualBarrierPortTest, ProbingOpensNothingAndLeavesTheOutputsAsTheyWere) {
    for (const bool dtr : {false, true}) {
        // The outputs get opposite values, swapped in the second pass, so a probe that forced
        // either line to a fixed level would fail in one of them.
        barrier.setOutputs(dtr, !dtr);
        // Port n is bit n - 1 of the result: port 7 is 1 << 6, or 64. The mask leaves out whatever
        // is found for other ports.
        EXPECT_EQ(ProbePorts(ports) & (1u << (barrierPort - 1)), 1u << (barrierPort - 1));
        const SerialPortInfo info = ports.describe(barrierPort);
        EXPECT_TRUE(info.present);
        EXPECT_FALSE(info.busy);
        EXPECT_EQ(barrier.opens(), 0u);
        EXPECT_EQ(barrier.dtr(), dtr);
        EXPECT_EQ(barrier.rts(), !dtr);
    }
}

TEST_F(VirtualBarrierPortTest, PortLockedByAnotherProcessIsListedBusyAndRefused) {
    const QString lockFile =
        barrier.lockFolder() + QLatin1Char('/') + UucpLocks::lockName(barrier.devicePath());
    // Encoded before the fork, so that the child only passes finished bytes to open.
    const QByteArray lockPath = QFile::encodeName(lockFile);
    int ready[2];
    // The child blocks reading this pipe until end of file. That comes only when every write end
    // is closed, so the child closes its own copy first and the parent's later close lets it go.
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t other = fork();
    if (other == 0) {
        // Another serial program: takes the lock the usual way and keeps it until
        // told. Only plain system calls in the forked child of a threaded process.
        ::close(release[1]);
        const int fd = ::open(lockPath.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        // Ten characters for the process id plus the newline make 11 bytes: 4321 is written as six
        // spaces, four digits and the newline. O_EXCL makes open fail if the file already exists,
        // and byte is then 0.
        const char byte = fd >= 0 && dprintf(fd, "%10d\n", static_cast<int>(getpid())) == 11;
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &byte, 1);
        char ignored = 0;
        [[maybe_unused]] const ssize_t read = ::read(release[0], &ignored, 1);
        _exit(0); // leaves its lock file behind, as a crash would
    }
    ::close(release[0]);
    char locked = 0;
    // Blocks until the child reports, so the port is not examined before the lock is in place.
    ASSERT_EQ(::read(ready[0], &locked, 1), 1);
    ASSERT_EQ(locked, 1);

    EXPECT_TRUE(ports.describe(barrierPort).busy);
    try {
        port.Open();
        ADD_FAILURE() << "opened a port another program holds";
    } catch (const EComHandle& error) {
        EXPECT_STREQ(error.what(), "Unable to open com port: 16");
    }
    // The refusal comes before the device is touched.
    EXPECT_EQ(barrier.opens(), 0u);

    ::close(release[1]);
    // A process that has ended keeps its id until it is waited for, so the child is reaped before
    // its lock is expected to count as stale.
    waitpid(other, nullptr, 0);
    for (const int fd : {ready[0], ready[1]})
        ::close(fd);
    EXPECT_FALSE(ports.describe(barrierPort).busy) << "a dead program's lock is stale";
    port.Open();
    EXPECT_TRUE(port.Connected());
    // The child left a file of this name behind, so its presence alone does not show whose it is;
    // that Close removes it shows that the port took the lock over.
    EXPECT_TRUE(QFile::exists(lockFile));
    port.Close();
    EXPECT_FALSE(QFile::exists(lockFile));
}

TEST_F(VirtualBarrierPortTest, UnplugClosesThePortAndReplugReopensIt) {
    bool lost = false;
    port.OnDeviceLost = [&](QObject*) { lost = true; };
    port.Open();
    barrier.unplug();
    ASSERT_TRUE(waitUntil([&] { return lost; }));
    EXPECT_FALSE(port.Connected());
    EXPECT_TRUE(port.Missing());

    const std::uint32_t opensWhileAway = barrier.opens();
    port.LookForReturnedDevice();
    EXPECT_EQ(barrier.opens(), opensWhileAway) << "looking opens nothing";

    barrier.plugIn();
    // Nothing here calls Open or LookForReturnedDevice after plugIn, so the reconnection has to
    // come from the port while the wait processes events.
    ASSERT_TRUE(waitUntil([&] { return port.Connected(); })) << "the port's own timer";
    // The reopened port must still deliver to the handler set before the first Open.
    barrier.setDsr(true);
    ASSERT_TRUE(waitUntil([&] { return !handled.empty(); }));
    port.Close();
    // Losing the device leaves the port missing, while a Close by the caller ends that state.
    EXPECT_FALSE(port.Missing());
}

} // namespace
