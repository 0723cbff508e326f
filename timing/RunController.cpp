#include "timing/RunController.h"

#include "controls/TBitBtnWithColor.h"
#include "platform/TickCounter.h"
#include "platform/WallClock.h"
#include "protocol/format/ProtocolLines.h"
#include "protocol/format/ProtocolRuns.h"
#include "settings/SettingsKeyWriter.h"
#include "settings/StampTime.h"
#include "timing/RunProtocol.h"
#include "timing/StartOrder.h"
#include "timing/TimeDisplay.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

namespace {

struct CommandLook {
    bool enabled;
    TColor face;
};

// How the controls show one state of the run. A button and its menu item share the
// enabled flag: the item's flag is what makes a key ignore a command out of turn.
struct StateLook {
    CommandLook start, split, stop, reset;
    // The run's number and name entry and the settings button.
    bool entryEnabled;
    bool clockRunning;
};

constexpr CommandLook off{false, Colors::clBtnFace};

constexpr StateLook readyLook{{true, Colors::clGreen}, off, off, off, true, false};
constexpr StateLook runningLook{off, {true, Colors::clYellow}, {true, Colors::clRed}, off, false,
                                true};
constexpr StateLook splitsClosedLook{off, off, {true, Colors::clRed}, off, false, true};
constexpr StateLook stoppedLook{off, off, off, {true, Colors::clBlack}, false, false};

const StateLook& lookOf(const RunModel& model) {
    switch (model.state()) {
    case RunState::Ready:
        return readyLook;
    case RunState::Running:
        return model.splitsOpen() ? runningLook : splitsClosedLook;
    case RunState::Stopped:
        return stoppedLook;
    }
    return readyLook;
}

QString splitCaption(const RunModel& model) {
    const QString caption = QStringLiteral("SPLIT");
    if (!model.numbersNextSplit())
        return caption;
    return caption + u' ' + QString::number(model.fields().SplitCount + 1);
}

void show(TBitBtnWithColor* button, QAction* item, const CommandLook& look) {
    button->setEnabled(look.enabled);
    item->setEnabled(look.enabled);
    button->setColor(look.face);
}

} // namespace

RunController::RunController(const RunControls& controls, TimeDisplay& display,
                             RunProtocol& protocol, const TickCounter& ticks,
                             const WallClock& wallClock, SettingsKeyWriter& settingsKey,
                             const Settings& settings, QObject* parent)
    : QObject(parent), c_(controls), display_(display), protocol_(protocol), ticks_(ticks),
      wallClock_(wallClock), settingsKey_(settingsKey),
      numberEntry_(controls.editStartN, controls.seStartN, controls.LabelNameInProtocol,
                   controls.mReset, controls.LedSignal),
      model_(settings) {
    connectControls();
    showState();
}

void RunController::connectControls() {
    // A command acts on the press of any mouse button, not on the release.
    const auto pressGives = [](TBitBtnWithColor* button, QAction* item) {
        connect(button, &TBitBtnWithColor::mouseDown, item, &QAction::trigger);
    };
    pressGives(c_.bSTART, c_.mStart);
    pressGives(c_.bLAP, c_.mLAP);
    pressGives(c_.bSTOP, c_.mStop);
    pressGives(c_.bRESET, c_.mReset);
    // START, STOPP and RESET disable their own button on the press, so a click never
    // gives a second command; SPLIT has no click on purpose, as its button stays enabled.
    connect(c_.bSTART, &QAbstractButton::clicked, c_.mStart, &QAction::trigger);
    connect(c_.bSTOP, &QAbstractButton::clicked, c_.mStop, &QAction::trigger);
    connect(c_.bRESET, &QAbstractButton::clicked, c_.mReset, &QAction::trigger);

    connect(c_.mStart, &QAction::triggered, this, &RunController::mStartClick);
    connect(c_.mLAP, &QAction::triggered, this, &RunController::mLAPClick);
    connect(c_.mStop, &QAction::triggered, this, &RunController::mStopClick);
    connect(c_.mReset, &QAction::triggered, this, &RunController::mResetClick);
    connect(c_.mAbort, &QAction::triggered, this, &RunController::mAbortClick);
    connect(c_.Clock, &QTimer::timeout, this, &RunController::ClockTimer);
}

// The counter is read before anything else, so the command's time is the instant
// it was given.
void RunController::mStartClick() {
    give(RunCommand::Start, ticks_.now());
}

void RunController::mLAPClick() {
    give(RunCommand::Split, ticks_.now());
}

void RunController::mStopClick() {
    give(RunCommand::Stop, ticks_.now());
}

void RunController::mResetClick() {
    give(RunCommand::Reset);
}

void RunController::mAbortClick() {
    abandon(ticks_.now());
}

void RunController::give(RunCommand command) {
    give(command, ticks_.now());
}

void RunController::give(RunCommand command, std::uint32_t tick) {
    if (!model_.accepts(command))
        return;
    switch (command) {
    case RunCommand::Start:
        start(tick);
        break;
    case RunCommand::Split:
        split(tick);
        break;
    case RunCommand::Stop:
        stop(tick);
        break;
    case RunCommand::Reset:
        reset();
        break;
    }
    emit commandGiven(command);
}

void RunController::start(std::uint32_t tick) {
    const QDateTime startTime = wallClock_.now();
    // Written on the key writer's thread; a run that cannot be stamped is still timed,
    // the status line says that it could not be resumed after a crash.
    settingsKey_.writeStampTime(DateTimeToOleDate(startTime));
    numberEntry_.endEntry(); // a number typed into the name field counts for this run
    const QStringList protocolLines = protocol_.lines();
    const QStringList lines = model_.start(
        tick, RunEntry{numberEntry_.runNumber(), numberEntry_.name(), startTime.time(),
                       !protocolLines.isEmpty() && !protocolLines.constLast().isEmpty()});
    beginRun();
    addLines(lines);
    // Written at once so that a crash during the run still leaves its number, name
    // and start in the backup, next to the stamp that can resume it.
    protocol_.SaveBackupProtocol();
}

void RunController::split(std::uint32_t tick) {
    const QStringList lines = model_.split(tick);
    display_.ShowTime(2, model_.lastSplitRunTime()); // row 1 keeps running
    addLines(lines);
    protocol_.SaveBackupProtocol(); // hands a snapshot to the writer; never waits, never throws
    showState();
    c_.LedSignal->setFocus();
}

void RunController::stop(std::uint32_t tick) {
    const QStringList lines = model_.stop(tick);
    showState();
    display_.ShowTime(1, model_.stoppedRunTime()); // the final time stays on the display
    display_.ShowTime(2, 0);
    addLines(lines);
    // The backup is written before the stamp is cleared: should the program end in
    // between, the run can still be resumed and its stop line is not lost.
    protocol_.SaveBackupProtocol();
    settingsKey_.writeStampTime(0.0, [&protocol = protocol_] { protocol.WaitForBackup(); });
    c_.sbRet->setVisible(false); // the run is over; nothing is left to resume
    c_.LedSignal->setFocus();
}

void RunController::reset() {
    const QStringList lines = model_.reset();
    if (!startOrder_ || !moveToNextStartNumber(runNumber()))
        numberEntry_.advance();
    display_.ShowTime(1, 0);
    display_.ShowTime(2, 0);
    showState();
    addLines(lines);
    numberEntry_.focusName();
}

void RunController::abandon(std::uint32_t tick) {
    const QStringList lines = model_.abandon(tick);
    if (lines.isEmpty())
        return;
    display_.ShowTime(1, 0);
    display_.ShowTime(2, 0);
    showState();
    addLines(lines);
    // As at STOPP: the line is on the disk before the stamp that could resume the run
    // is cleared.
    protocol_.SaveBackupProtocol();
    settingsKey_.writeStampTime(0.0, [&protocol = protocol_] { protocol.WaitForBackup(); });
    c_.sbRet->setVisible(false);
    numberEntry_.focusName();
    emit runAbandoned();
}

bool RunController::switchRaceRun(int raceRun) {
    if (model_.state() == RunState::Running)
        return false;
    addLines({ProtocolLines::RaceRunLine(raceRun)});
    protocol_.SaveBackupProtocol();
    if (startOrder_)
        moveToNextStartNumber(0); // from the list's beginning
    return true;
}

int RunController::raceRun() const {
    return ReadProtocolRuns(protocol_.lines()).raceRunAtEnd;
}

void RunController::setStartOrder(const StartOrder* startOrder) {
    startOrder_ = startOrder;
    if (!startOrder_) {
        numberEntry_.setNameLookup({});
        return;
    }
    numberEntry_.setNameLookup([startOrder](int number) { return startOrder->nameOf(number); });
}

// The next start number after `after` (0: from the list's beginning) that is not done
// in the run of the race in force; false, and the number unchanged, when all are.
bool RunController::moveToNextStartNumber(int after) {
    const std::optional<int> next =
        NextStartNumber(startOrder_->startNumbers(), after, StartNumbersDone(protocol_.lines()));
    if (next)
        numberEntry_.setRunNumber(*next);
    return next.has_value();
}

void RunController::ClockTimer() {
    // Always from the counter, never accumulated: a late or skipped tick costs nothing.
    display_.ShowTime(1, model_.runTime(ticks_.now()));
}

void RunController::ResumeRun(std::uint32_t startTick, std::int32_t splitCount) {
    // The interrupted run's split lines are in the protocol, reloaded from the backup:
    // the next lap runs from the last of them, not from the start.
    model_.resume(startTick, splitCount, LastSplitRunTime(protocol_.lines()).value_or(0));
    c_.sbRet->setVisible(false);
    beginRun();
}

void RunController::closeSplits() {
    model_.closeSplits();
    showState();
}

void RunController::continueNumbering(bool lastRunResumable) {
    if (const std::optional<int> next =
            RunNumberAfter(ReadProtocolRuns(protocol_.lines()).runs, lastRunResumable))
        numberEntry_.setRunNumber(*next);
}

void RunController::beginRun() {
    showState();
    emit runStarted();
    c_.LedSignal->setFocus();
}

void RunController::showState() {
    const StateLook& look = lookOf(model_);
    show(c_.bSTART, c_.mStart, look.start);
    show(c_.bLAP, c_.mLAP, look.split);
    show(c_.bSTOP, c_.mStop, look.stop);
    show(c_.bRESET, c_.mReset, look.reset);
    c_.mAbort->setEnabled(model_.state() == RunState::Running);
    c_.bLAP->setText(splitCaption(model_));
    c_.editStartN->setEnabled(look.entryEnabled);
    c_.seStartN->setEnabled(look.entryEnabled);
    c_.bCFG->setEnabled(look.entryEnabled);
    if (look.clockRunning && !c_.Clock->isActive())
        c_.Clock->start();
    else if (!look.clockRunning)
        c_.Clock->stop();
}

void RunController::addLines(const QStringList& lines) {
    for (const QString& line : lines)
        protocol_.AddProtocolLine(line);
}
