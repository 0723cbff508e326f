// The trigger algorithms and the dead-time lock, driven through the fake device
// and the real event thread of the port in the real main window: each case is a
// list of DSR edges and other steps with the command each gives, the protocol
// lines it writes and the state of the lock afterwards.
#include "comms/BarrierWindow.h"
#include "comms/DeadTimeLock.h"
#include "comms/LightBarrier.h"
#include "comms/TComPort.h"
#include "platform/SerialPorts.h"
#include "controls/TLed.h"
#include "timing/RunController.h"

#include <QLabel>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

enum class Mode { Auto, Hand };

const char* name(RunCommand command) {
    switch (command) {
    case RunCommand::Start:
        return "START";
    case RunCommand::Split:
        return "SPLIT";
    case RunCommand::Stop:
        return "STOPP";
    case RunCommand::Reset:
        return "RESET";
    }
    return "?";
}

// The dead-time lock after a step. A lock shows on the lamp, except after a switch
// to Auto during the lock, which shows "Frei" while the lock still holds.
enum class Lock { Free, Locked, LockedShownFree };

struct Outcome {
    Lock lock;
    // The command the step gives with its protocol mark ("A START", "H SPLIT"), or "".
    std::string command = {};
    // The lines the step adds to the protocol.
    QStringList lines = {};
};

enum class Action { DsrOn, DsrOff, Glitch, LockExpires, Key, SetSplitLimit };

struct Step {
    Action action;
    // The tick counter during the step; a step without one keeps it.
    std::optional<std::uint32_t> tick;
    Outcome expected;
    QKeyCombination key = {};
    std::int32_t splitLimit = 0;
};

Step on(std::uint32_t tick, Outcome expected) {
    return {Action::DsrOn, tick, std::move(expected)};
}
Step off(std::uint32_t tick, Outcome expected) {
    return {Action::DsrOff, tick, std::move(expected)};
}
// DSR changes and changes back before the GUI thread has read the status word.
Step glitch(Outcome expected) {
    return {Action::Glitch, std::nullopt, std::move(expected)};
}
Step lockExpires() {
    return {Action::LockExpires, std::nullopt, {Lock::Free}};
}
Step key(QKeyCombination pressed, std::uint32_t tick, Outcome expected) {
    return {Action::Key, tick, std::move(expected), pressed};
}
// The split limit changed during a run, as the settings dialog may do.
Step splitLimit(std::int32_t limit, Outcome expected) {
    return {Action::SetSplitLimit, std::nullopt, std::move(expected), {}, limit};
}

const QKeyCombination altS(Qt::ALT | Qt::Key_S);
const QKeyCombination altL(Qt::ALT | Qt::Key_L);
const QKeyCombination altP(Qt::ALT | Qt::Key_P);
const QKeyCombination altH(Qt::ALT | Qt::Key_H);

// The wall clock of the fake platform reads 9:05:03.
const QString startA = QStringLiteral("A  Start : 00:00.00,00   9:05.03");
const QString startH = QStringLiteral("H  Start : 00:00.00,00   9:05.03");
const QString run1 = QStringLiteral("     Nr. : 1 ");
const QString run2 = QStringLiteral("     Nr. : 2 ");

struct TriggerCase {
    const char* name;
    std::int32_t algorithm;
    Mode mode;
    std::int32_t splitLimit;
    std::uint32_t deadTimeMs;
    std::vector<Step> steps;
};

void PrintTo(const TriggerCase& c, std::ostream* out) {
    *out << c.name;
}

const TriggerCase triggerCases[] = {
    {"OnDsrOnLocksForTheDeadTime",
     0,
     Mode::Auto,
     0,
     2000,
     {
         on(10'000, {Lock::Locked, "A START", {run1, startA}}),
         off(10'500, {Lock::Locked}),
         on(11'000, {Lock::Locked}),
         lockExpires(),
         // The edge during the lock was taken as the last status: DSR is on.
         glitch({Lock::Free}),
         off(12'500, {Lock::Free}),
         on(13'000, {Lock::Locked, "A SPLIT", {"A  Split :        3,00   1.    0,00"}}),
         off(13'100, {Lock::Locked}),
         lockExpires(),
         on(16'000, {Lock::Locked, "A SPLIT", {"A  Split :        6,00   2.    3,00"}}),
     }},
    {"OnDsrOffActsWhenTheLineGoesOff",
     1,
     Mode::Auto,
     0,
     5000,
     {
         on(10'000, {Lock::Free}),
         off(10'000, {Lock::Locked, "A START", {run1, startA}}),
         on(10'200, {Lock::Locked}),
         off(10'300, {Lock::Locked}),
         lockExpires(),
         on(11'000, {Lock::Free}),
         off(12'340, {Lock::Locked, "A SPLIT", {"A  Split :        2,34   1.    0,00"}}),
     }},
    {"SplitsWalkTheRunWithoutDeadTime",
     2,
     Mode::Auto,
     3,
     0,
     {
         on(10'000, {Lock::Free, "A START", {run1, startA}}),
         off(10'100, {Lock::Free}),
         on(11'000, {Lock::Free, "A SPLIT", {"A  Split :        1,00   1.    0,00"}}),
         off(11'100, {Lock::Free}),
         on(12'500, {Lock::Free, "A SPLIT", {"A  Split :        2,50   2.    1,50"}}),
         off(12'600, {Lock::Free}),
         on(14'000, {Lock::Free, "A STOPP", {"A  Stopp :        4,00   3.    1,50"}}),
         off(14'100, {Lock::Free}),
         on(15'000, {Lock::Free, "A RESET", {""}}),
         off(15'100, {Lock::Free}),
         on(16'000, {Lock::Free, "A START", {run2, startA}}),
     }},
    {"SplitsInHandModeRespectTheLock",
     2,
     Mode::Hand,
     3,
     5000,
     {
         key(altS, 10'000, {Lock::Locked, "H START", {run1, startH}}),
         on(10'400, {Lock::Locked}),
         off(10'500, {Lock::Locked}),
         lockExpires(),
         on(12'000, {Lock::Locked, "A SPLIT", {"A  Split :        2,00   1.    0,00"}}),
         off(12'100, {Lock::Locked}),
         on(12'200, {Lock::Locked}),
         off(12'300, {Lock::Locked}),
         lockExpires(),
         on(13'000, {Lock::Locked, "A SPLIT", {"A  Split :        3,00   2.    1,00"}}),
         off(13'100, {Lock::Locked}),
         lockExpires(),
         // SPLIT is closed by the limit, and Hand mode gives no STOPP.
         on(14'000, {Lock::Free}),
         key(altP, 15'000, {Lock::Free, "H STOPP", {"H  Stopp :        5,00   3.    2,00"}}),
     }},
    {"SplitLimitLoweredDuringTheRunStops",
     2,
     Mode::Auto,
     0,
     0,
     {
         on(10'000, {Lock::Free, "A START", {run1, startA}}),
         off(10'100, {Lock::Free}),
         on(11'000, {Lock::Free, "A SPLIT", {"A  Split :        1,00   1.    0,00"}}),
         off(11'100, {Lock::Free}),
         splitLimit(2, {Lock::Free}),
         on(12'000, {Lock::Free, "A STOPP", {"A  Stopp :        2,00   2.    1,00"}}),
     }},
    {"SplitLimitLoweredInHandModeClosesSplits",
     2,
     Mode::Hand,
     0,
     0,
     {
         key(altS, 10'000, {Lock::Free, "H START", {run1, startH}}),
         on(11'000, {Lock::Free, "A SPLIT", {"A  Split :        1,00   1.    0,00"}}),
         off(11'100, {Lock::Free}),
         splitLimit(2, {Lock::Free}),
         on(12'000, {Lock::Free}),
         key(altL, 12'500, {Lock::Free}),
         key(altP, 13'000, {Lock::Free, "H STOPP", {"H  Stopp :        3,00   2.    2,00"}}),
     }},
    {"HandModeGivesNoCommandOnDsrOn",
     0,
     Mode::Hand,
     0,
     0,
     {
         on(10'000, {Lock::Free}),
         off(10'100, {Lock::Free}),
         key(altS, 11'000, {Lock::Free, "H START", {run1, startH}}),
         on(12'000, {Lock::Free}),
         off(12'100, {Lock::Free}),
         on(13'000, {Lock::Free}),
         key(altL, 14'000, {Lock::Free, "H SPLIT", {"H  Split :        3,00   1.    0,00"}}),
     }},
    {"TriggerAfterStoppResetsAtOnce",
     0,
     Mode::Auto,
     1,
     2000,
     {
         on(10'000, {Lock::Locked, "A START", {run1, startA}}),
         off(10'100, {Lock::Locked}),
         lockExpires(),
         // SPLIT never opens with a limit of one lap, and STOPP does not lock.
         on(13'000, {Lock::Free, "A STOPP", {"A  Stopp :        3,00"}}),
         off(13'100, {Lock::Free}),
         on(13'200, {Lock::Free, "A RESET", {""}}),
         off(13'300, {Lock::Free}),
         on(14'000, {Lock::Locked, "A START", {run2, startA}}),
     }},
    {"AutoChosenDuringALockWaitsForIt",
     0,
     Mode::Hand,
     0,
     2000,
     {
         key(altS, 10'000, {Lock::Locked, "H START", {run1, startH}}),
         key(altH, 10'100, {Lock::LockedShownFree}),
         on(10'500, {Lock::LockedShownFree}),
         off(10'600, {Lock::LockedShownFree}),
         lockExpires(),
         on(13'000, {Lock::Locked, "A SPLIT", {"A  Split :        3,00   1.    0,00"}}),
     }},
    {"AlgorithmThreeGivesNothing",
     3,
     Mode::Auto,
     0,
     0,
     {
         on(10'000, {Lock::Free}),
         off(10'100, {Lock::Free}),
         key(altS, 11'000, {Lock::Free, "H START", {run1, startH}}),
         on(12'000, {Lock::Free}),
         off(12'100, {Lock::Free}),
     }},
    {"AlgorithmMinusOneGivesNothing",
     -1,
     Mode::Auto,
     0,
     0,
     {
         on(10'000, {Lock::Free}),
         off(10'100, {Lock::Free}),
         key(altS, 11'000, {Lock::Free, "H START", {run1, startH}}),
         on(12'000, {Lock::Free}),
         off(12'100, {Lock::Free}),
     }},
};

class BarrierTrigger : public ::testing::TestWithParam<TriggerCase> {
protected:
    BarrierTrigger()
        : w(BarrierWindow::barrierSettings(GetParam().algorithm, GetParam().splitLimit,
                                           GetParam().deadTimeMs)) {
        w.start();
        const TNotifyEvent barrier = w.window->comPort().OnDSR;
        w.window->comPort().OnDSR = [this, barrier](QObject* sender) {
            ++dsrHandled;
            barrier(sender);
        };
        QObject::connect(&w.window->run(), &RunController::commandGiven, w.window.get(),
                         [this](RunCommand command) {
                             const bool byBarrier = w.window->run().barrierEventActive();
                             given.push_back(std::string(byBarrier ? "A " : "H ") + name(command));
                         });
    }

    // How often the barrier's handler has been called.
    std::ptrdiff_t statusReads() const { return dsrHandled; }

    void setDsr(bool on) {
        dsr = on;
        handOver([&] { w.line().setDsr(on); });
    }

    // Runs what raises a line event and waits until the barrier has handled it.
    template <typename Raise> void handOver(Raise raise) {
        const std::ptrdiff_t readsBefore = statusReads();
        raise();
        ASSERT_TRUE(w.fake.serialPorts.processLineEvents()) << "the edge was not handed over";
        ASSERT_GT(statusReads(), readsBefore) << "the edge did not reach the barrier";
    }

    void run(const Step& step) {
        if (step.tick)
            w.fake.ticks.value = *step.tick;
        switch (step.action) {
        case Action::DsrOn:
            setDsr(true);
            break;
        case Action::DsrOff:
            setDsr(false);
            break;
        case Action::Glitch:
            // Both edges within one wait of the event thread: it wakes for the DSR
            // event and finds the line as it was. Raised in one step, so a busy
            // machine cannot let the thread look between the two edges.
            handOver([&] { w.line().raiseEvents(SerialEvents::Dsr); });
            break;
        case Action::LockExpires:
            w.lockExpires();
            break;
        case Action::Key:
            QTest::keyClick(w.window.get(), step.key.key(), step.key.keyboardModifiers());
            break;
        case Action::SetSplitLimit: {
            Settings changed = w.window->settings();
            changed.SplitLimit = step.splitLimit;
            w.window->applySettings(changed);
            break;
        }
        }
    }

    void expectOutcome(const Outcome& expected, const QStringList& linesBefore) {
        const std::vector<std::string> command = expected.command.empty()
                                                     ? std::vector<std::string>{}
                                                     : std::vector<std::string>{expected.command};
        EXPECT_EQ(given, command);
        EXPECT_EQ(w.protocolLines().mid(linesBefore.size()), expected.lines);
        EXPECT_EQ(w.protocolLines().mid(0, linesBefore.size()), linesBefore);
        EXPECT_FALSE(w.window->run().barrierEventActive());

        const MainWindowUi& ui = w.window->ui();
        EXPECT_EQ(w.lock().isLocked(), expected.lock != Lock::Free);
        const bool shownFree = expected.lock == Lock::LockedShownFree ||
                               (expected.lock == Lock::Free && w.isAutoMode());
        EXPECT_EQ(ui.LedSignal->ledColor(),
                  shownFree ? TLed::LedColor::Green : TLed::LedColor::Red);
        EXPECT_EQ(ui.LabelGesperrt->text(), shownFree ? "Frei" : "Gesperrt");
    }

    BarrierWindow w;
    bool dsr = false;
    std::ptrdiff_t dsrHandled = 0;
    std::vector<std::string> given;
};

TEST_P(BarrierTrigger, StepsGiveTheirCommandsAndLines) {
    const TriggerCase& testCase = GetParam();
    ASSERT_TRUE(w.window->comPort().Connected());
    ASSERT_TRUE(w.isAutoMode());
    if (testCase.mode == Mode::Hand)
        QTest::keyClick(w.window.get(), Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(w.isAutoMode(), testCase.mode == Mode::Auto);

    for (std::size_t index = 0; index < testCase.steps.size(); ++index) {
        const Step& step = testCase.steps[index];
        SCOPED_TRACE("step " + std::to_string(index + 1));
        given.clear();
        const QStringList linesBefore = w.protocolLines();
        run(step);
        if (HasFatalFailure())
            return;
        expectOutcome(step.expected, linesBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BarrierTrigger, ::testing::ValuesIn(triggerCases),
                         [](const ::testing::TestParamInfo<TriggerCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
