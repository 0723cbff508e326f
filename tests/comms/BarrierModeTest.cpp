// The barrier port at start-up and the Auto and Hand modes of the real main window:
// which start-ups end in Auto, and what the mode commands do with and without a port.
#include "comms/BarrierWindow.h"
#include "comms/DeadTimeLock.h"
#include "comms/LightBarrier.h"
#include "comms/TComPort.h"
#include "controls/NoteBalloon.h"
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

// NoBarrier: no open port, so nothing can come from the barrier: both lamps dark.
enum class Mode { Auto, Hand, NoBarrier };

// The return after the switch serves a value outside the enumerators. With no default label,
// compilers can still warn when a new mode gets no case.
const char* name(Mode mode) {
    switch (mode) {
    case Mode::Auto:
        return "Auto";
    case Mode::Hand:
        return "Hand";
    case Mode::NoBarrier:
        return "no barrier";
    }
    return "?";
}

// The lamps and labels of a mode, as shown right after it was chosen.
void expectModeShown(const TFormMain& window, Mode mode) {
    SCOPED_TRACE(name(mode));
    // Both lamps share one colour here: Hand gives red twice, NoBarrier gives dark twice. That
    // holds only while no lock runs in Auto, because a lock turns LedSignal red and leaves the
    // mode as it is.
    const auto lamp = mode == Mode::Auto   ? TLed::LedColor::Green
                      : mode == Mode::Hand ? TLed::LedColor::Red
                                           : TLed::LedColor::Off;
    EXPECT_EQ(window.ui().LedModus->ledColor(), lamp);
    // This label has only two texts, so NoBarrier reads "&Hand" just like Hand. The lamps and
    // LabelGesperrt tell the two apart.
    EXPECT_EQ(window.ui().LabelModus->text(), mode == Mode::Auto ? "&Auto" : "&Hand");
    EXPECT_EQ(window.ui().LedSignal->ledColor(), lamp);
    EXPECT_EQ(window.ui().LabelGesperrt->text(), mode == Mode::Auto   ? "Frei"
                                                 : mode == Mode::Hand ? "Gesperrt"
                                                                      : "Keins");
}

// Checks the label and cursor that follow an opening or closing of the port. It does not fit a
// port that never opened: there the cursor is unset, yet the label still has its mnemonic.
void expectPortLabel(const TFormMain& window, bool portOpened) {
    EXPECT_EQ(window.ui().LabelMadus2->text(), portOpened ? "&Modus:" : "Modus:");
    // WA_SetCursor tells whether the lamp has a cursor of its own. The shape is compared only in
    // that case, since cursor() otherwise returns the one inherited from the parent.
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
    // The settings are optional, so this must stop the test before the pointer accesses below.
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->baudRate, 9600u);
    EXPECT_EQ(line->byteSize, 5);
    EXPECT_EQ(line->parity, SerialLineSettings::noParity);
    EXPECT_EQ(line->stopBits, SerialLineSettings::oneStopBit);
    EXPECT_EQ(line->dtrControl(), SerialLineSettings::dtrControlOn);
    // One mask covers the four flow-control bits, so a single comparison with zero proves them all
    // clear, while other bits in flags may have any value.
    EXPECT_EQ(line->flags & (SerialLineSettings::fOutxCtsFlow | SerialLineSettings::fOutxDsrFlow |
                             SerialLineSettings::fOutX | SerialLineSettings::fInX),
              0u)
        << "no handshake";
    const std::vector<std::string> calls = w.fake.serialPorts.callsWithoutWaits();
    EXPECT_THAT(calls, Contains("open COM3"));
    EXPECT_THAT(calls, Contains("setupQueues 64 64"));
    EXPECT_THAT(calls, Contains("setEventMask 0x0010")) << "DSR changes only";
}

TEST(BarrierStartUp, ClosingThePortShowsTheModeLabelWithoutMnemonicAndNoBarrier) {
    BarrierWindow w(BarrierWindow::barrierSettings(0, 0, 0));
    w.start();
    // The window has started in Auto with an open port, so closing it must take back the mode, the
    // lamps, the mnemonic and the cursor together.
    w.window->comPort().Close();
    expectPortLabel(*w.window, false);
    expectModeShown(*w.window, Mode::NoBarrier);
    EXPECT_FALSE(w.isAutoMode());
}

// Start-ups that must leave the window in Hand mode, with its lamps dark when no
// port is open.
struct HandStartUp {
    // Also becomes the suffix of the test name, so it must be unique in the table and use only
    // characters GoogleTest allows there.
    const char* name;
    // 0 means that no port is configured. Any number other than barrierPort names a port the fake
    // does not have, because BarrierWindow adds just that one.
    std::uint8_t port;
    // Applied to the fake platform before the window starts.
    void (*prepare)(BarrierWindow&);
    // Decides the expected mode as well: Hand with an open port, NoBarrier without one. Only an
    // open port is sent a DSR edge.
    bool portOpens;
};

// The first four rows fail at successive stages: no number, no such port, a refused open, refused
// line settings. In the last row the port opens, and the stored stamp time alone keeps the window
// out of Auto.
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
    // Must come before start(), which builds the window: the injected failures and the stored
    // stamp time have to be in place when it opens the port and picks its mode.
    startUp.prepare(w);
    w.start();

    EXPECT_EQ(w.window->comPort().Connected(), startUp.portOpens);
    expectModeShown(*w.window, startUp.portOpens ? Mode::Hand : Mode::NoBarrier);
    EXPECT_FALSE(w.isAutoMode());
    // Before any open the label keeps its design caption and the default cursor.
    EXPECT_EQ(w.window->ui().LabelMadus2->text(), "&Modus:");
    EXPECT_EQ(w.window->ui().LedModus->testAttribute(Qt::WA_SetCursor), startUp.portOpens);

    // Algorithm 0 acts when DSR goes on, so in Auto this edge would start a run. Handing it over
    // before the checks below makes an enabled START button and an empty protocol mean that the
    // edge was ignored.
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

// The commands run in order in one window, so the mode expected after one command is the starting
// point of the next.
struct ModeCommandCase {
    const char* name;
    std::uint8_t port;
    Mode startMode;
    std::vector<std::pair<Command, Mode>> commands;
};

// Alt+H leads to Auto and Alt+A to Hand, following the mnemonic of the label shown in the mode
// being left. The click and Alt+M toggle instead. Pressing Alt+A or Alt+H twice shows that a
// repeat keeps the mode: Auto, Alt+A gives Hand, Alt+A again stays in Hand.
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
    // Auto needs an open port: without one every command leaves the lamps dark.
    {"WithoutPort",
     0,
     Mode::NoBarrier,
     {{Command::ClickLedModus, Mode::NoBarrier},
      {Command::AltM, Mode::NoBarrier},
      {Command::AltH, Mode::NoBarrier},
      {Command::AltA, Mode::NoBarrier}}},
    {"WithPortThatDidNotOpen",
     7,
     Mode::NoBarrier,
     {{Command::AltH, Mode::NoBarrier},
      {Command::ClickLedModus, Mode::NoBarrier},
      {Command::AltM, Mode::NoBarrier},
      {Command::AltA, Mode::NoBarrier}}},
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
        // The lamps and the mode are checked separately, so a display that changes without the
        // barrier's own state, or the reverse, is noticed.
        EXPECT_EQ(w.isAutoMode(), expected == Mode::Auto);
    }
}

// A request for Auto without an open port says at the lamp why it cannot be, and
// changes nothing: no green lamp beside a port that is not working.
TEST(BarrierAutoRefused, WithoutAnOpenPortTheClickSaysWhy) {
    const struct {
        const char* name;
        std::uint8_t port;
        void (*prepare)(BarrierWindow&);
        QStringList reasons;
    } cases[] = {
        {"no port configured", 0, [](BarrierWindow&) {}, {"keine ist eingestellt", "Alt+E"}},
        {"port held elsewhere",
         BarrierWindow::barrierPort,
         [](BarrierWindow& w) { w.fake.serialPorts.fail(SerialCall::Open, EBUSY); },
         {"COM3 ist nicht offen", "Von einem anderen Programm belegt: /dev/fake3"}},
        {"adapter missing",
         BarrierWindow::barrierPort,
         [](BarrierWindow& w) { w.line().unplug(); },
         {"COM3 ist nicht offen", "COM3 wird gesucht", "Nicht vorhanden: /dev/fake3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BarrierWindow w(BarrierWindow::barrierSettings(0, 0, 0, c.port));
        c.prepare(w);
        w.start();
        // Both commands ask for Auto from the state this start-up leaves: the click by toggling,
        // Alt+H by naming it. They share one window, so the second also shows that the refusal can
        // be repeated.
        for (const Command command : {Command::ClickLedModus, Command::AltH}) {
            SCOPED_TRACE(name(command));
            NoteBalloon& note = *w.window->ui().NoteModus;
            // Hides a note left by the previous command. Otherwise the visibility check below
            // could pass on the old note.
            note.hide();
            if (command == Command::ClickLedModus)
                QTest::mouseClick(w.window->ui().LedModus, Qt::LeftButton);
            else
                QTest::keyClick(w.window.get(), Qt::Key_H, Qt::AltModifier);
            expectModeShown(*w.window, Mode::NoBarrier);
            ASSERT_TRUE(note.isVisible());
            EXPECT_TRUE(note.hideTimer().isActive()) << "it goes by itself";
            // The note's geometry is relative to its parent, so the lamp is mapped into the same
            // coordinates before the two are compared.
            const QRect lamp(w.window->ui().LedModus->mapTo(note.parentWidget(), QPoint(0, 0)),
                             w.window->ui().LedModus->size());
            // QRect::bottom() is the last row inside the rectangle, hence the extra 1 beside the
            // gap of 2. With the lamp's top at 100 the note must end at row 97, leaving rows 98
            // and 99 free.
            EXPECT_EQ(note.geometry().bottom() + 2 + 1, lamp.top()) << "just above the lamp";
            EXPECT_FALSE(note.geometry().intersects(
                QRect(w.window->ui().bSTART->mapTo(note.parentWidget(), QPoint(0, 0)),
                      w.window->ui().bRESET->mapTo(note.parentWidget(), QPoint(0, 0)) +
                          QPoint(w.window->ui().bRESET->width(), w.window->ui().bRESET->height()))))
                << "the run buttons stay free";
            const QString shown = note.text();
            EXPECT_TRUE(shown.startsWith(QStringLiteral("Auto geht nur mit")))
                << shown.toStdString();
            for (const QString& reason : c.reasons)
                EXPECT_TRUE(shown.contains(reason)) << shown.toStdString();
            // The fragments above pin the parts that matter for each cause, and this pins the
            // whole text to the barrier's own explanation.
            EXPECT_EQ(shown, w.window->lightBarrier().whyNoAuto());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BarrierModeCommands, ::testing::ValuesIn(modeCommandCases),
                         [](const ::testing::TestParamInfo<ModeCommandCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(BarrierLock, DeadTimeIsAOneShotThatNeverEndsEarly) {
    BarrierWindow w(BarrierWindow::barrierSettings(0, 0, 2000));
    w.start();
    // This is the lock's real timer, looked at before any run has started, so it must carry the
    // configured 2000 ms and still be idle.
    const QTimer& lock = w.lock().timer();
    EXPECT_TRUE(lock.isSingleShot());
    EXPECT_EQ(lock.interval(), 2000);
    EXPECT_FALSE(lock.isActive());
    // A coarse timer may fire up to 5 % before its interval: 1900 ms instead of 2000.
    EXPECT_EQ(lock.timerType(), Qt::PreciseTimer);
}

TEST(BarrierLock, ALockWithoutAnOpenPortKeepsTheLampDark) {
    // Port 7 is not on the fake, so a port is configured but does not open.
    BarrierWindow w(BarrierWindow::barrierSettings(0, 0, 2000, 7));
    w.start();
    // Auto is requested first and refused. Alt+S then starts the run by hand, which is what sets
    // the lock.
    QTest::keyClick(w.window.get(), Qt::Key_H, Qt::AltModifier);
    QTest::keyClick(w.window.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(w.lock().isLocked()) << "the start of a run locks whatever the lamp shows";
    expectModeShown(*w.window, Mode::NoBarrier);
    w.lockExpires();
    EXPECT_FALSE(w.lock().isLocked());
    // The end of the lock must not repaint the lamp as free or locked, since there is still no
    // port behind it.
    expectModeShown(*w.window, Mode::NoBarrier);
    EXPECT_FALSE(w.isAutoMode());
}

} // namespace
