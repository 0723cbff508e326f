#include "timing/RunController.h"

#include "controls/TBitBtnWithColor.h"
#include "controls/TLed.h"
#include "platform/TickCounter.h"
#include "platform/WallClock.h"
#include "protocol/ProtocolPane.h"
#include "settings/Settings.h"
#include "settings/StampTime.h"
#include "timing/ProtocolLines.h"
#include "timing/TimeDisplay.h"
#include "timing/TimeText.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <exception>

namespace {

const QString splitCaption = QStringLiteral("SPLIT");

// Lets a command finish switching its controls before a failure of one of its
// steps (a backup write) goes on to the error report, so that a failed write never
// leaves the buttons half in one state and half in the next.
class HeldBackFailure {
public:
    template <typename Step> void run(Step&& step) {
        try {
            step();
        } catch (...) {
            if (!failure_)
                failure_ = std::current_exception();
        }
    }
    void rethrow() const {
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    std::exception_ptr failure_;
};

// A run button and its menu item are switched together: the item's enabled flag is
// what makes a key, a press and the light barrier ignore a command out of turn.
void setCommandEnabled(TBitBtnWithColor* button, QAction* item, bool enabled) {
    button->setEnabled(enabled);
    item->setEnabled(enabled);
}

} // namespace

RunController::RunController(const RunControls& controls, TimeDisplay& display_,
                             ProtocolPane& protocol_, const TickCounter& ticks_,
                             const WallClock& wallClock_, Registry& registry_,
                             QString settingsKeyPath_, const Settings& settings_, QObject* parent)
    : QObject(parent), c(controls), display(display_), protocol(protocol_), ticks(ticks_),
      wallClock(wallClock_), registry(registry_), settingsKeyPath(std::move(settingsKeyPath_)),
      settings(settings_),
      numberEntry(controls.editStartN, controls.seStartN, controls.mReset, controls.LedSignal) {
    connectControls();
}

void RunController::connectControls() {
    // A command acts on the press of any mouse button, not on the release.
    const auto pressGives = [](TBitBtnWithColor* button, QAction* item) {
        connect(button, &TBitBtnWithColor::mouseDown, item, &QAction::trigger);
    };
    pressGives(c.bSTART, c.mStart);
    pressGives(c.bLAP, c.mLAP);
    pressGives(c.bSTOP, c.mStop);
    pressGives(c.bRESET, c.mReset);
    // START, STOPP and RESET disable their own button on the press, so a click never
    // gives a second command; SPLIT has no click on purpose, as its button stays enabled.
    connect(c.bSTART, &QAbstractButton::clicked, c.mStart, &QAction::trigger);
    connect(c.bSTOP, &QAbstractButton::clicked, c.mStop, &QAction::trigger);
    connect(c.bRESET, &QAbstractButton::clicked, c.mReset, &QAction::trigger);

    connect(c.mStart, &QAction::triggered, this, &RunController::mStartClick);
    connect(c.mLAP, &QAction::triggered, this, &RunController::mLAPClick);
    connect(c.mStop, &QAction::triggered, this, &RunController::mStopClick);
    connect(c.mReset, &QAction::triggered, this, &RunController::mResetClick);
    connect(c.Clock, &QTimer::timeout, this, &RunController::ClockTimer);
}

void RunController::mStartClick() {
    run.StartTick = ticks.now(); // first, so the run starts at the instant of the command
    startTime = wallClock.now();
    // A run that cannot be stamped is still timed; it just cannot be resumed later.
    WriteStampTime(registry, settingsKeyPath, DateTimeToOleDate(startTime));
    run.SplitCount = 0;
    BeginRun(false);
}

void RunController::BeginRun(bool resume) {
    c.Clock->start();
    lockLightBarrier();
    c.editStartN->setEnabled(false);
    c.seStartN->setEnabled(false);
    c.bCFG->setEnabled(false);
    setCommandEnabled(c.bSTART, c.mStart, false);
    setCommandEnabled(c.bLAP, c.mLAP, true);
    c.bSTART->setColor(Colors::clBtnFace);
    c.bLAP->setColor(Colors::clYellow);
    setCommandEnabled(c.bSTOP, c.mStop, true);
    c.bSTOP->setColor(Colors::clRed);
    setCommandEnabled(c.bRESET, c.mReset, false);

    HeldBackFailure backupFailure;
    if (!resume) {
        writeStartLines();
        // Written at once so that a crash during the run still leaves its number,
        // name and start in the backup, next to the stamp that can resume it.
        backupFailure.run([this] { protocol.SaveBackupProtocol(); });
    }
    run.LastSplitTick = run.StartTick;
    c.LedSignal->setFocus();
    if (splitLimitReached())
        closeSplits();
    backupFailure.rethrow();
}

void RunController::mLAPClick() {
    std::uint32_t previous = run.LastSplitTick;
    run.LastSplitTick = ticks.now();
    ++run.SplitCount;
    const std::int32_t runTime = tickDifference(run.LastSplitTick, run.StartTick);
    display.ShowTime(2, runTime);
    if (run.SplitCount == 1)
        previous = run.LastSplitTick; // a run's first lap time is 0 by convention
    protocol.AddProtocolLine(
        ProtocolLines::SplitLine(mark(), timeText(runTime), run.SplitCount,
                                 timeText(tickDifference(run.LastSplitTick, previous))));

    HeldBackFailure backupFailure;
    backupFailure.run([this] { protocol.SaveBackupProtocol(); });
    showNextSplitNumber();
    if (splitLimitReached()) {
        c.bLAP->setText(splitCaption);
        closeSplits();
    }
    c.LedSignal->setFocus();
    backupFailure.rethrow();
}

void RunController::mStopClick() {
    run.StopTick = ticks.now();
    c.Clock->stop();
    setCommandEnabled(c.bSTART, c.mStart, false);
    setCommandEnabled(c.bLAP, c.mLAP, false);
    setCommandEnabled(c.bSTOP, c.mStop, false);
    setCommandEnabled(c.bRESET, c.mReset, true);
    c.bRESET->setColor(Colors::clBlack);
    c.bLAP->setColor(Colors::clBtnFace);
    c.bSTOP->setColor(Colors::clBtnFace);

    const std::int32_t runTime = tickDifference(run.StopTick, run.StartTick);
    display.ShowTime(1, runTime);
    display.ShowTime(2, 0);
    if (run.SplitCount == 0) {
        protocol.AddProtocolLine(ProtocolLines::StopLine(mark(), timeText(runTime)));
    } else {
        protocol.AddProtocolLine(
            ProtocolLines::StopLine(mark(), timeText(runTime), run.SplitCount + 1,
                                    timeText(tickDifference(run.StopTick, run.LastSplitTick))));
    }

    // The backup is written before the stamp is cleared: should the program end in
    // between, the run can still be resumed and its stop line is not lost.
    HeldBackFailure backupFailure;
    backupFailure.run([this] { protocol.SaveBackupProtocol(); });
    if (WriteStampTime(registry, settingsKeyPath, 0.0))
        c.sbRet->setVisible(false);
    c.bLAP->setText(splitCaption);
    c.LedSignal->setFocus();
    backupFailure.rethrow();
}

void RunController::mResetClick() {
    numberEntry.advance();
    display.ShowTime(1, 0);
    display.ShowTime(2, 0);
    c.bCFG->setEnabled(true);
    setCommandEnabled(c.bSTART, c.mStart, true);
    setCommandEnabled(c.bRESET, c.mReset, false);
    c.bRESET->setColor(Colors::clBtnFace);
    c.bSTART->setColor(Colors::clGreen);
    run.StopTick = run.StartTick;
    protocol.AddProtocolLine(QString());
    c.editStartN->setEnabled(true);
    c.seStartN->setEnabled(true);
    c.editStartN->setFocus();
}

void RunController::ClockTimer() {
    // Always from the counter, never accumulated: a late or skipped tick costs nothing.
    display.ShowTime(1, tickDifference(ticks.now(), run.StartTick));
}

void RunController::ResumeRun(std::uint32_t startTick, std::int32_t splitCount) {
    run.StartTick = startTick;
    run.SplitCount = splitCount;
    if (!splitLimitReached())
        showNextSplitNumber();
    c.sbRet->setVisible(false);
    BeginRun(true);
}

void RunController::lockLightBarrier() {
    if (c.TimerGesperrt->interval() == 0)
        return;
    c.LedSignal->setLedColor(TLed::LedColor::Red);
    c.LabelGesperrt->setText(QStringLiteral("Gesperrt"));
    c.TimerGesperrt->start();
}

bool RunController::splitLimitReached() const {
    const int limit = settings.SplitLimit;
    return limit > 0 && run.SplitCount >= limit - 1;
}

void RunController::closeSplits() {
    setCommandEnabled(c.bLAP, c.mLAP, false);
    c.bLAP->setColor(Colors::clBtnFace);
    c.LedSignal->setFocus();
}

void RunController::showNextSplitNumber() {
    c.bLAP->setText(splitCaption + u' ' + QString::number(run.SplitCount + 1));
}

void RunController::writeStartLines() {
    const QStringList lines = protocol.lines();
    if (!lines.isEmpty() && !lines.constLast().isEmpty())
        protocol.AddProtocolLine(QString()); // one empty line between runs
    protocol.AddProtocolLine(
        ProtocolLines::NumberLine(numberEntry.runNumber(), numberEntry.name()));
    protocol.AddProtocolLine(
        ProtocolLines::StartLine(mark(), ProtocolLines::TimeOfDay(startTime.time())));
}

QString RunController::mark() const {
    return ProtocolLines::Mark(BarrierEventActive);
}

QString RunController::timeText(std::int32_t milliseconds) const {
    return TimeToText(milliseconds, settings.Acc);
}
