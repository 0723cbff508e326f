// The barrier port at start-up and the Auto and Hand modes of the real main window:
// which start-ups end in Auto, and what the mode commands do with and without a port.
#include "comms/BarrierWindow.h"
#include "comms/DeadTimeLock.h"
#include "comms/LightBarrier.h"
#include "comms/TComPort.h"
#include "controls/TBitBtnWithColor.h"
#include "controls/TLed.h"
#include "settings/StampTime.h"

#include <QLabel>
#include <QTest>
#include <cerrno>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::Contains;

namespace {

enum class Mode { Auto, Hand };

const char* name(Mode mode) {
    return mode == Mode::Auto ? "Auto" : "Hand";
}

// The lamps and labels of a mode, as shown right after it was chosen.
void expectModeShown(const TFormMain& window, Mode mode) {
    SCOPED_TRACE(name(mode));
    const bool autoMode = mode == Mode::Auto;
    const auto lamp = autoMode ? TLed::LedColor::Green : TLed::LedColor::Red;
    EXPECT_EQ(window.ui().LedModus->ledColor(), lamp);
    EXPECT_EQ(window.ui().LabelModus->text(), autoMode ? "&Auto" : "&Hand");
    EXPECT_EQ(window.ui().LedSignal->ledColor(), lamp);
    EXPECT_EQ(window.ui().LabelGesperrt->text(), autoMode ? "Frei" : "Gesperrt");
}

void expectPortLabel(const TFormMain& window, bool portOpened) {
    EXPECT_EQ(window.ui().LabelMadus2->text(), portOpened ? "&Modus:" : "Modus:");
    EXPECT_EQ(window.ui().LedModus->testAttribute(Qt::WA_SetCursor), portOpened);
    if (portOpened) {
        EXPECT_EQ(window.ui().LedModus->cursor().shape(), Qt::PointingHandCursor);
    }
}

TEST(BarrierStartUp, OpensThePortLikeTheBarrierNeedsAndEntersAuto) {
    BarrierWindow w(BarrierWindow::barrierSettings(0, 0, 2000));
    w.start();

    ASSERT_TRUE(w.window->comPort().Connected());
    expectModeShown(*w.window, Mode::Auto);
    expectPortLabel(*w.window, true);

    const std::optional<SerialLineSettings> line = w.line().appliedSettings();
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->baudRate, 9600u);
    EXPECT_EQ(line->byteSize, 5);
    EXPECT_EQ(line->parity, SerialLineSettings::noParity);
    EXPECT_EQ(line->stopBits, SerialLineSettings::oneStopBit);
    EXPECT_EQ(line->dtrControl(), SerialLineSettings::dtrControlOn);
    EXPECT_EQ(line->flags & (SerialLineSettings::fOutxCtsFlow | SerialLineSettings::fOutxDsrFlow |
                             SerialLineSettings::fOutX | SerialLineSettings::fInX),
              0u)
        << "no handshake";
    const std::vector<std::string> calls = w.fake.serialPorts.callsWithoutWaits();
    EXPECT_THAT(calls, Contains("open COM3"));
    EXPECT_THAT(calls, Contains("setupQueues 64 64"));
    EXPECT_THAT(calls, Contains("setEventMask 0x0010")) << "DSR changes only";
}

TEST(BarrierStartUp, ClosingThePortShowsTheModeLabelWithoutMnemonic) {
    BarrierWindow w(BarrierWindow::barrierSettings(0, 0, 0));
    w.start();
    w.window->comPort().Close();
    expectPortLabel(*w.window, false);
    expectModeShown(*w.window, Mode::Auto);
}

// Start-ups that must leave the window in Hand mode.
struct HandStartUp {
    const char* name;
    std::uint8_t port;
    // Applied to the fake platform before the window starts.
    void (*prepare)(BarrierWindow&);
    bool portOpens;
};

const HandStartUp handStartUps[] = {
    {"NoPortConfigured", 0, [](BarrierWindow&) {}, false},
    {"PortMissing", 5, [](BarrierWindow&) {}, false},
    {"PortHeldElsewhere", BarrierWindow::barrierPort,
     [](BarrierWindow& w) { w.fake.serialPorts.fail(SerialCall::Open, EBUSY); }, false},
    {"LineSettingsRefused", BarrierWindow::barrierPort,
     [](BarrierWindow& w) { w.fake.serialPorts.fail(SerialCall::SetState, EINVAL); }, false},
    // An interrupted run can be resumed: the barrier must not start a new one meanwhile.
    {"RunToResume", BarrierWindow::barrierPort,
     [](BarrierWindow& w) { WriteStampTime(w.fake.registry, w.keyPath(), 46372.25); }, true},
};

class BarrierHandStartUp : public ::testing::TestWithParam<HandStartUp> {};

TEST_P(BarrierHandStartUp, StaysInHandModeAndIgnoresTheBarrier) {
    const HandStartUp& startUp = GetParam();
    BarrierWindow w(BarrierWindow::barrierSettings(0, 0, 0, startUp.port));
    startUp.prepare(w);
    w.start();

    EXPECT_EQ(w.window->comPort().Connected(), startUp.portOpens);
    expectModeShown(*w.window, Mode::Hand);
    // Before any open the label keeps its design caption and the default cursor.
    EXPECT_EQ(w.window->ui().LabelMadus2->text(), "&Modus:");
    EXPECT_EQ(w.window->ui().LedModus->testAttribute(Qt::WA_SetCursor), startUp.portOpens);

    if (startUp.portOpens) {
        w.line().setDsr(true);
        ASSERT_TRUE(w.fake.serialPorts.processLineEvents());
    }
    EXPECT_TRUE(w.window->ui().bSTART->isEnabled()) << "the barrier started a run";
    EXPECT_TRUE(w.window->ui().Memo1->document()->isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BarrierHandStartUp, ::testing::ValuesIn(handStartUps),
                         [](const ::testing::TestParamInfo<HandStartUp>& param) {
                             return std::string(param.param.name);
                         });

// The mode commands from the mode each start-up leaves.
enum class Command { AltH, AltA, AltM, ClickLedModus };

const char* name(Command command) {
    switch (command) {
    case Command::AltH:
        return "Alt+H";
    case Command::AltA:
        return "Alt+A";
    case Command::AltM:
        return "Alt+M";
    case Command::ClickLedModus:
        return "click on LedModus";
    }
    return "?";
}

struct ModeCommandCase {
    const char* name;
    std::uint8_t port;
    Mode startMode;
    std::vector<std::pair<Command, Mode>> commands;
};

const ModeCommandCase modeCommandCases[] = {
    {"WithPort",
     BarrierWindow::barrierPort,
     Mode::Auto,
     {{Command::ClickLedModus, Mode::Hand},
      {Command::ClickLedModus, Mode::Auto},
      {Command::AltM, Mode::Hand},
      {Command::AltM, Mode::Auto},
      {Command::AltA, Mode::Hand},
      {Command::AltA, Mode::Hand},
      {Command::AltH, Mode::Auto},
      {Command::AltH, Mode::Auto}}},
    {"WithoutPort",
     0,
     Mode::Hand,
     {{Command::ClickLedModus, Mode::Hand},
      {Command::AltM, Mode::Hand},
      {Command::AltH, Mode::Hand},
      {Command::AltA, Mode::Hand}}},
    // Auto needs a configured port, not an open one.
    {"WithPortThatDidNotOpen",
     7,
     Mode::Hand,
     {{Command::AltH, Mode::Auto},
      {Command::ClickLedModus, Mode::Hand},
      {Command::AltM, Mode::Auto}}},
};

class BarrierModeCommands : public ::testing::TestWithParam<ModeCommandCase> {};

TEST_P(BarrierModeCommands, SwitchTheMode) {
    const ModeCommandCase& testCase = GetParam();
    BarrierWindow w(BarrierWindow::barrierSettings(0, 0, 0, testCase.port));
    w.start();
    expectModeShown(*w.window, testCase.startMode);

    for (const auto& [command, expected] : testCase.commands) {
        SCOPED_TRACE(name(command));
        switch (command) {
        case Command::AltH:
            QTest::keyClick(w.window.get(), Qt::Key_H, Qt::AltModifier);
            break;
        case Command::AltA:
            QTest::keyClick(w.window.get(), Qt::Key_A, Qt::AltModifier);
            break;
        case Command::AltM:
            QTest::keyClick(w.window.get(), Qt::Key_M, Qt::AltModifier);
            break;
        case Command::ClickLedModus:
            QTest::mouseClick(w.window->ui().LedModus, Qt::LeftButton);
            break;
        }
        expectModeShown(*w.window, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BarrierModeCommands, ::testing::ValuesIn(modeCommandCases),
                         [](const ::testing::TestParamInfo<ModeCommandCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(BarrierLock, DeadTimeIsAOneShotThatNeverEndsEarly) {
    BarrierWindow w(BarrierWindow::barrierSettings(0, 0, 2000));
    w.start();
    const QTimer& lock = w.lock().timer();
    EXPECT_TRUE(lock.isSingleShot());
    EXPECT_EQ(lock.interval(), 2000);
    EXPECT_FALSE(lock.isActive());
    // A coarse timer may fire up to 5 % before its interval: 1900 ms instead of 2000.
    EXPECT_EQ(lock.timerType(), Qt::PreciseTimer);
}

TEST(BarrierLock, EndOfALockWithoutAnOpenPortLeavesTheLampRed) {
    BarrierWindow w(BarrierWindow::barrierSettings(0, 0, 2000, 7));
    w.start();
    QTest::keyClick(w.window.get(), Qt::Key_H, Qt::AltModifier);
    QTest::keyClick(w.window.get(), Qt::Key_S, Qt::AltModifier);
    w.lockExpires();
    EXPECT_FALSE(w.lock().isLocked());
    EXPECT_EQ(w.window->ui().LedSignal->ledColor(), TLed::LedColor::Red);
    EXPECT_EQ(w.window->ui().LabelGesperrt->text(), "Gesperrt");
    EXPECT_TRUE(w.isAutoMode());
}

} // namespace
