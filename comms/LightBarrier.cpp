#include "comms/LightBarrier.h"

#include "comms/DeadTimeLock.h"
#include "comms/PortOpening.h"
#include "comms/TComPort.h"
#include "controls/NoteBalloon.h"
#include "controls/TLed.h"
#include "platform/SerialPorts.h"
#include "settings/Settings.h"
#include "timing/RunController.h"

#include <QLabel>

void ConfigureLightBarrierLine(TComPort& port) {
    port.setBaudRate(TBaudRate::br9600);
    port.setDataBits(5);
    port.setParity(TParity::prNone);
    port.setStopBits(TStopBits::sbOneStopBit);
    port.setFlowControl(TFlowControl::fcNone);
    port.setEvents(TEvent::evDSR);
    port.setEnableDTR(true);
    port.setReadBufSize(64);
    port.setWriteBufSize(64);
    port.setPort(0);
}

LightBarrier::LightBarrier(const LightBarrierControls& controls, TComPort& port, RunController& run,
                           DeadTimeLock& lock, const Settings& settings, QObject* parent)
    : QObject(parent), c_(controls), ComPort(port), run_(run), lock_(lock), settings_(settings) {
    // Every start of a run locks the barrier, by hand or by the barrier itself.
    connect(&run_, &RunController::runStarted, &lock_, &DeadTimeLock::lockForRun);
    connect(&lock_, &DeadTimeLock::expired, this, &LightBarrier::TimerGesperrtTimer);
    // While the device is away every start is the operator's.
    connect(&run_, &RunController::runStarted, this, [this] {
        if (ComPort.Missing())
            runStartedWhileMissing_ = true;
    });
    ComPort.OnDSR = [this](QObject*) { ComPortDSR(); };
    ComPort.OnOpen = [this](QObject*) { ComPortOpen(); };
    ComPort.OnClose = [this](QObject*) { ComPortClose(); };
    ComPort.OnDeviceLost = [this](QObject*) { ComPortDeviceLost(); };
    ComPort.OnDeviceBack = [this](QObject*) { ComPortDeviceBack(); };
    showLamps();
}

std::optional<SerialOpenFailure> LightBarrier::connectPort(SerialPorts& ports) {
    std::optional<SerialOpenFailure> failure = OpenExplained(ComPort, ports);
    if (!failure) {
        ShowAutoMode();
        return std::nullopt;
    }
    showPortProblem(failure->shortText, failure->message);
    // A device that is there but will not open (busy, no access) needs the operator;
    // one that is not there yet only needs plugging in.
    if (!ports.describe(ComPort.Port()).present) {
        modeOnReturn_ = BarrierMode::Auto;
        runStartedWhileMissing_ = false;
        ComPort.WaitForDevice();
    }
    return failure;
}

// The line state and the tick are those of the edge, as the event thread saw it.
void LightBarrier::ComPortDSR() {
    const std::uint32_t status = ComPort.EventModemStatus();
    // The line went back before this handler read it: nothing changed, nothing happens.
    if (status == LastModemStatus)
        return;
    // Cleared on every way out, so that a failing command cannot mark the
    // operator's next lines as the barrier's.
    const BarrierEventScope barrierEvent(run_.model());
    LastModemStatus = status;
    const bool dsrOn = (status & ModemLines::Dsr) != 0;

    switch (settings_.TriggerAlgorithm) {
    case DsrTrigger::OnDsrOn:
        if (dsrOn)
            NextAction();
        break;
    case DsrTrigger::OnDsrOff:
        if (!dsrOn)
            NextAction();
        break;
    case DsrTrigger::SplitOnDsrOn:
        if (dsrOn)
            triggerSplit();
        break;
    default: // a stored value no algorithm has: the barrier gives nothing
        break;
    }
}

// Splits while the run allows it, in either mode; once the barrier's reading of
// the split limit is reached, the trigger stops the run instead (in Auto mode).
void LightBarrier::triggerSplit() {
    const RunModel& model = run_.model();
    if (!model.splitsOpen()) {
        NextAction();
        return;
    }
    if (BarrierSplitLimitReached(settings_.SplitLimit, model.fields().SplitCount)) {
        run_.closeSplits();
        NextAction();
    } else if (!lock_.isLocked()) {
        run_.give(RunCommand::Split, ComPort.EventTick());
        StartDeadTimeLock();
    }
}

void LightBarrier::NextAction() {
    if (!isAutoMode() || lock_.isLocked())
        return;
    run_.give(run_.model().nextCommand(), ComPort.EventTick());
    StartDeadTimeLock();
}

// Locks only while a run is going: after STOPP the next trigger gives RESET at once.
void LightBarrier::StartDeadTimeLock() {
    if (run_.model().state() == RunState::Running)
        lock_.lock();
}

void LightBarrier::TimerGesperrtTimer() {
    if (ComPort.Connected() && isAutoMode())
        lock_.showFree();
}

bool LightBarrier::portConfigured() const {
    return ComPort.Port() != 0;
}

void LightBarrier::Auto1Click() {
    if (ComPort.Connected())
        ShowAutoMode();
    else
        explainNoAuto();
}

void LightBarrier::Hand1Click() {
    ShowHandMode();
}

void LightBarrier::LedModusClick() {
    if (!ComPort.Connected())
        explainNoAuto();
    else if (!isAutoMode())
        ShowAutoMode();
    else
        ShowHandMode();
}

// A mode change leaves a running lock alone: Auto chosen during a lock shows "Frei"
// at once, yet the barrier gives nothing until the lock has run out.
void LightBarrier::ShowAutoMode() {
    if (ComPort.Connected())
        enterMode(BarrierMode::Auto);
}

void LightBarrier::ShowHandMode() {
    if (ComPort.Missing())
        modeOnReturn_ = BarrierMode::Hand;
    enterMode(BarrierMode::Hand);
}

void LightBarrier::enterMode(BarrierMode mode) {
    mode_ = mode;
    showLamps();
}

// Without an open port nothing can come from the barrier: both lamps are dark.
void LightBarrier::showLamps() {
    const bool connected = ComPort.Connected();
    lock_.setBarrierConnected(connected);
    const bool autoMode = connected && isAutoMode();
    c_.LedModus->setLedColor(!connected ? TLed::LedColor::Off
                             : autoMode ? TLed::LedColor::Green
                                        : TLed::LedColor::Red);
    c_.LabelModus->setText(autoMode ? QStringLiteral("&Auto") : QStringLiteral("&Hand"));
    if (!connected)
        return;
    if (autoMode)
        lock_.showFree();
    else
        lock_.showLocked();
}

QString LightBarrier::whyNoAuto() const {
    if (ComPort.Connected())
        return QString();
    if (!portConfigured())
        return QStringLiteral("Auto geht nur mit einer Lichtschranke, und keine ist eingestellt.\n"
                              "Abhilfe: unter „Einstellungen“ (Alt+E) ihren Port wählen.");
    const QString port = QStringLiteral("COM%1").arg(ComPort.Port());
    QString why =
        QStringLiteral("Auto geht nur mit angeschlossener Lichtschranke: %1 ist nicht offen.")
            .arg(port);
    if (ComPort.Missing())
        why +=
            QStringLiteral("\n%1 wird gesucht und geöffnet, sobald der Adapter steckt.").arg(port);
    if (!portProblem_.isEmpty())
        why += QStringLiteral("\n\n") + portProblem_;
    return why;
}

// At the lamp, without a box: a run may be going.
void LightBarrier::explainNoAuto() {
    c_.NoteModus->showAt(*c_.LedModus, whyNoAuto());
}

void LightBarrier::ComPortOpen() {
    c_.LabelMadus2->setText(QStringLiteral("&Modus:"));
    c_.LedModus->setCursor(Qt::PointingHandCursor);
    c_.NoteModus->hide(); // its reason is gone
    clearPortProblem();
    showLamps();
}

// Hand from now on; the mode left is what a missing device brings back.
void LightBarrier::ComPortClose() {
    c_.LabelMadus2->setText(QStringLiteral("Modus:"));
    c_.LedModus->unsetCursor();
    modeOnReturn_ = mode_;
    enterMode(BarrierMode::Hand);
}

void LightBarrier::showPortProblem(const QString& shortText, const QString& explanation) {
    portProblem_ = explanation;
    c_.LabelModeReason->setText(shortText);
    c_.LabelModeReason->setToolTip(explanation);
    c_.LedModus->setToolTip(explanation);
}

void LightBarrier::clearPortProblem() {
    showPortProblem(QString(), QString());
}

// No message box: a run may be going, and the lamps say it at once.
void LightBarrier::ComPortDeviceLost() {
    runStartedWhileMissing_ = false;
}

// The edges while the device was away were never seen, so the last status word
// says nothing about the line any more: the first edge after the return counts.
void LightBarrier::ComPortDeviceBack() {
    LastModemStatus = unknownModemStatus;
    if (modeOnReturn_ == BarrierMode::Auto && !runStartedWhileMissing_)
        ShowAutoMode();
}
