// The real main window on the real POSIX serial layer, its light barrier being
// the virtual one: a pseudo-terminal whose modem lines the preloaded library
// emulates the way the kernel's serial drivers present them.
#include "app/TFormMain.h"
#include "comms/BarrierWindow.h"
#include "comms/LightBarrier.h"
#include "comms/TComPort.h"
#include "platform/serial/PosixSerialPorts.h"
#include "protocol/ProtocolPane.h"
#include "settings/SettingsStore.h"
#include "support/VirtualBarrier.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int barrierPort = 3;

class VirtualBarrierRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(barrier.isActive()) << "needs the virtual barrier library in LD_PRELOAD";
        // Algorithm 2, two laps, no dead time: START, a split, then STOPP.
        SaveSettings(fake.registry, SettingsKeyPath(fake.location.baseName()),
                     BarrierWindow::barrierSettings(2, 2, 0, barrierPort));
        // Only the serial ports are real here; the rest of the platform is fake, so the times in
        // the protocol are exact and do not depend on how long a test takes.
        const Platform platform{fake.ticks, fake.wallClock,  fake.location,
                                fake.shell, fake.help,       fake.registry,
                                ports,      fake.automation, fake.modules};
        // The settings are stored before this point. No test calls Open, yet the port is expected
        // to be connected once the window is up.
        window = std::make_unique<TFormMain>(platform);
        window->show();
    }

    // The beam is broken at `tick` and free again 40 ms later.
    void beamBreak(std::uint32_t tick) {
        // Counted before the edge, so that a line written in answer to it is seen as growth.
        const qsizetype lines = window->protocol().lines().size();
        // The tick must be set before the edge and stay until the line has appeared, because the
        // protocol's times are worked out from it.
        fake.ticks.value = tick;
        barrier.setDsr(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->protocol().lines().size() > lines; }))
            << "no command for the break at " << tick;
        fake.ticks.value = tick + 40;
        barrier.setDsr(false);
    }

    bool isAutoMode() const { return window->lightBarrier().isAutoMode(); }

    VirtualBarrier barrier{barrierPort};
    QTemporaryDir systemFolders;
    PosixSerialPorts ports{{systemFolders.path() + QStringLiteral("/tty"),
                            systemFolders.path() + QStringLiteral("/by-id"),
                            {barrier.lockFolder()}}};
    FakePlatform fake;
    std::unique_ptr<TFormMain> window;
};

TEST_F(VirtualBarrierRunTest, ThreeBeamBreaksGiveStartSplitAndStop) {
    ASSERT_TRUE(window->comPort().Connected());
    ASSERT_TRUE(isAutoMode());
    EXPECT_TRUE(barrier.dtr());
    // The start is at tick 100000. The second break gives 101230 - 100000 = 1230 ms, shown as
    // 1,23. The third gives 2500 ms, shown as 2,50, with a lap of 2500 - 1230 = 1270 ms, shown as
    // 1,27. It is the second lap of two, so it stops the run.
    beamBreak(100'000);
    beamBreak(101'230);
    beamBreak(102'500);
    EXPECT_EQ(window->protocol().lines(),
              QStringList({"     Nr. : 1 ", "A  Start : 00:00.00,00   9:05.03",
                           "A  Split :        1,23   1.    0,00",
                           "A  Stopp :        2,50   2.    1,27"}));
}

TEST_F(VirtualBarrierRunTest, UnplugShowsHandWithoutHangingAndTheReplugReopens) {
    beamBreak(100'000); // a run is going
    barrier.unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isAutoMode(); }));
    EXPECT_EQ(window->ui().LabelModus->text(), QStringLiteral("&Hand"));
    EXPECT_EQ(window->ui().LabelMadus2->text(), QStringLiteral("Modus:"));
    // A message box would wait for a user in the middle of a run, so the loss may only show in the
    // labels.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(window->comPort().Connected());
    EXPECT_TRUE(window->clock().isActive()) << "the run goes on";

    barrier.plugIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->comPort().Connected(); }))
        << "looked for about once a second";
    EXPECT_TRUE(isAutoMode());
    // 101000 - 100000 = 1000 ms gives the split 1,00, so the run kept its start time through the
    // unplugging.
    beamBreak(101'000);
    EXPECT_EQ(window->protocol().lines().last(),
              QStringLiteral("A  Split :        1,00   1.    0,00"));

    barrier.unplug();
    // Waiting for hand mode makes sure the loss was noticed before Close is called.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isAutoMode(); }));
    window->comPort().Close(); // returns, with the device gone
    EXPECT_FALSE(window->comPort().Missing());
}

} // namespace
