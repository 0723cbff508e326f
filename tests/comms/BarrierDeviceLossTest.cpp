// The light barrier when its adapter is pulled out and plugged back in, and the
// time its commands take: the edge's, not the GUI thread's.
#include "comms/BarrierWindow.h"
#include "comms/LightBarrier.h"
#include "comms/TComPort.h"
#include "controls/TLed.h"
#include "settings/StampTime.h"
#include "timing/RunController.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <semaphore>

namespace {

void unplug(BarrierWindow& w) {
    w.line().unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.window->comPort().Missing(); }))
        << "the hand-over of the loss";
}

void plugIn(BarrierWindow& w) {
    w.line().plugIn();
    w.window->comPort().LookForReturnedDevice(); // what the port's timer does each second
}

TEST(BarrierDeviceLoss, UnplugShowsHandAtOnceAndThePlugReturnsToAuto) {
    BarrierWindow w(BarrierWindow::barrierSettings(0, 0, 0));
    w.start();
    ASSERT_TRUE(w.isAutoMode());
    QTest::keyClick(w.window.get(), Qt::Key_S, Qt::AltModifier); // a run is going

    unplug(w);
    EXPECT_FALSE(w.isAutoMode());
    EXPECT_EQ(w.window->ui().LabelModus->text(), QStringLiteral("&Hand"));
    EXPECT_EQ(w.window->ui().LedModus->ledColor(), TLed::LedColor::Off) << "no barrier";
    EXPECT_EQ(w.window->ui().LabelMadus2->text(), QStringLiteral("Modus:"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no box during a run";
    EXPECT_TRUE(w.window->comPort().Missing());
    EXPECT_TRUE(w.window->clock().isActive()) << "the run goes on";

    plugIn(w);
    EXPECT_TRUE(w.window->comPort().Connected());
    EXPECT_TRUE(w.isAutoMode());
    EXPECT_EQ(w.window->ui().LabelMadus2->text(), QStringLiteral("&Modus:"));
    w.line().setDsr(true);
    ASSERT_TRUE(w.fake.serialPorts.processLineEvents());
    EXPECT_EQ(w.protocolLines().last().left(9), QStringLiteral("A  Split "));
}

TEST(BarrierDeviceLoss, BackInHandWhenItWasHandOrARunWasStartedByHand) {
    for (const bool startByHand : {false, true}) {
        BarrierWindow w(BarrierWindow::barrierSettings(0, 0, 0));
        w.start();
        if (!startByHand)
            w.window->lightBarrier().Hand1Click();
        unplug(w);
        if (startByHand)
            QTest::keyClick(w.window.get(), Qt::Key_S, Qt::AltModifier);
        plugIn(w);
        EXPECT_TRUE(w.window->comPort().Connected());
        EXPECT_FALSE(w.isAutoMode()) << (startByHand ? "run started by hand" : "was Hand");
    }
}

// The adapter is not plugged in when the program starts: the port is looked for and
// opened when the adapter comes, in Auto as a start-up with the adapter would be,
// unless the operator wanted Hand or timed a run by hand meanwhile (or a run is
// waiting to be resumed, which Hand keeps from being started anew by the barrier).
TEST(BarrierDeviceLoss, AnAdapterMissingAtStartUpIsOpenedWhenItComes) {
    enum class Meanwhile { Nothing, AltA, RunByHand, RunToResume };
    const struct {
        const char* name;
        Meanwhile meanwhile;
        bool autoOnArrival;
    } cases[] = {
        {"nothing", Meanwhile::Nothing, true},
        {"Alt+A", Meanwhile::AltA, false},
        {"run started by hand", Meanwhile::RunByHand, false},
        {"run to resume", Meanwhile::RunToResume, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BarrierWindow w(BarrierWindow::barrierSettings(0, 0, 0));
        w.line().unplug();
        if (c.meanwhile == Meanwhile::RunToResume)
            WriteStampTime(w.fake.registry, w.keyPath(), 46372.25);
        w.start();
        EXPECT_FALSE(w.window->comPort().Connected());
        EXPECT_TRUE(w.window->comPort().Missing()) << "looked for";
        EXPECT_EQ(w.window->ui().LabelModeReason->text(), QStringLiteral("COM3 fehlt"));
        EXPECT_EQ(w.window->ui().LedModus->ledColor(), TLed::LedColor::Off);
        if (c.meanwhile == Meanwhile::AltA)
            QTest::keyClick(w.window.get(), Qt::Key_A, Qt::AltModifier);
        if (c.meanwhile == Meanwhile::RunByHand)
            QTest::keyClick(w.window.get(), Qt::Key_S, Qt::AltModifier);

        w.window->comPort().LookForReturnedDevice(); // the port's timer, still nothing there
        EXPECT_TRUE(w.window->comPort().Missing());
        plugIn(w);
        ASSERT_TRUE(w.window->comPort().Connected());
        EXPECT_FALSE(w.window->comPort().Missing());
        EXPECT_TRUE(w.line().isOpen());
        EXPECT_EQ(w.isAutoMode(), c.autoOnArrival);
        EXPECT_EQ(w.window->ui().LedModus->ledColor(),
                  c.autoOnArrival ? TLed::LedColor::Green : TLed::LedColor::Red);
        EXPECT_TRUE(w.window->ui().LabelModeReason->text().isEmpty());
    }
}

TEST(BarrierDeviceLoss, CloseWhileTheDeviceIsMissingEndsTheLooking) {
    BarrierWindow w(BarrierWindow::barrierSettings(0, 0, 0));
    w.start();
    unplug(w);
    w.window->comPort().Close();
    plugIn(w);
    EXPECT_FALSE(w.window->comPort().Connected());
}

// A tick counter that tells when the port's event thread has read it.
class ObservedTicks final : public TickCounter {
public:
    std::uint32_t now() const override {
        const std::uint32_t tick = value;
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            readByEventThread.release();
        return tick;
    }
    std::atomic<std::uint32_t> value = 0;
    mutable std::counting_semaphore<> readByEventThread{0};
};

// The GUI thread gets to the edge 80 ms late (a repaint, a long protocol being
// written); the command's time is still the edge's. Hand commands read the
// counter themselves.
TEST(BarrierCommandTime, BarrierCommandsTakeTheTickOfTheirEdge) {
    ObservedTicks ticks;
    BarrierWindow w(BarrierWindow::barrierSettings(0, 0, 0));
    w.start(&ticks);
    const auto edge = [&](std::uint32_t tick, bool on) {
        ticks.value = tick;
        w.line().setDsr(on);
        ASSERT_TRUE(ticks.readByEventThread.try_acquire_for(std::chrono::seconds(5)));
        ticks.value = tick + 80;
        ASSERT_TRUE(w.fake.serialPorts.processLineEvents());
    };
    edge(10'000, true); // START
    edge(10'500, false);
    edge(12'340, true); // split
    EXPECT_EQ(w.window->run().fields().StartTick, 10'000u);
    EXPECT_EQ(w.window->run().fields().LastSplitTick, 12'340u);

    ticks.value = 15'000;
    QTest::keyClick(w.window.get(), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(w.window->run().fields().StopTick, 15'000u);
    EXPECT_EQ(w.protocolLines().mid(2), QStringList({"A  Split :        2,34   1.    0,00",
                                                     "H  Stopp :        5,00   2.    2,66"}));
}

} // namespace
