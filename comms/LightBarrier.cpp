#include "comms/LightBarrier.h"

#include "comms/TComPort.h"
#include "controls/TLed.h"
#include "platform/SerialPorts.h"
#include "settings/Settings.h"
#include "timing/RunController.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QTimer>

namespace {

enum TriggerAlgorithm : std::int32_t { onDsrOn = 0, onDsrOff = 1, splitOnDsrOn = 2 };

} // namespace

LightBarrier::LightBarrier(const LightBarrierControls& controls, TComPort& comPort,
                           RunController& runController, const Settings& currentSettings,
                           QObject* parent)
    : QObject(parent), c(controls), ComPort(comPort), run(runController),
      settings(currentSettings) {
    connect(c.TimerGesperrt, &QTimer::timeout, this, &LightBarrier::TimerGesperrtTimer);
    ComPort.OnDSR = [this](QObject*) { ComPortDSR(); };
    ComPort.OnOpen = [this](QObject*) { ComPortOpen(); };
    ComPort.OnClose = [this](QObject*) { ComPortClose(); };
}

void LightBarrier::ComPortDSR() {
    const std::uint32_t status = ComPort.ModemStatus();
    // The line went back before this handler read it: nothing changed, nothing happens.
    if (status == LastModemStatus)
        return;
    // Cleared on every way out, so that a failing command cannot mark the
    // operator's next lines as the barrier's.
    const BarrierEventScope barrierEvent(run);
    LastModemStatus = status;
    const bool dsrOn = (status & ModemLines::Dsr) != 0;

    switch (settings.TriggerAlgorithm) {
    case onDsrOn:
        if (dsrOn)
            NextAction();
        break;
    case onDsrOff:
        if (!dsrOn)
            NextAction();
        break;
    case splitOnDsrOn:
        if (dsrOn)
            triggerSplit();
        break;
    default:
        break;
    }
}

// Splits while the run allows it, in either mode; once the split limit is
// reached the trigger stops the run instead (in Auto mode).
void LightBarrier::triggerSplit() {
    if (!c.bLAP->isEnabled()) {
        NextAction();
        return;
    }
    const std::int32_t limit = settings.SplitLimit;
    if (limit != 0 && run.fields().SplitCount >= limit - 1) {
        c.bLAP->setEnabled(false);
        c.mLAP->setEnabled(false);
        NextAction();
    } else if (!c.TimerGesperrt->isActive()) {
        c.mLAP->trigger();
        StartDeadTimeLock();
    }
}

void LightBarrier::NextAction() {
    if (!isAutoMode() || c.TimerGesperrt->isActive())
        return;
    if (c.bSTART->isEnabled())
        c.mStart->trigger();
    else if (c.bLAP->isEnabled())
        c.mLAP->trigger();
    else if (c.bSTOP->isEnabled())
        c.mStop->trigger();
    else if (c.bRESET->isEnabled())
        c.mReset->trigger();
    StartDeadTimeLock();
}

// Locks only while a run is going: after STOPP the next trigger gives RESET at once.
void LightBarrier::StartDeadTimeLock() {
    if (c.TimerGesperrt->isActive())
        return;
    if (c.bSTOP->isEnabled() && c.TimerGesperrt->interval() != 0) {
        c.LedSignal->setLedColor(TLed::LedColor::Red);
        c.LabelGesperrt->setText(QStringLiteral("Gesperrt"));
        c.TimerGesperrt->start();
    }
}

void LightBarrier::TimerGesperrtTimer() {
    if (ComPort.Connected() && isAutoMode()) {
        c.LedSignal->setLedColor(TLed::LedColor::Green);
        c.LabelGesperrt->setText(QStringLiteral("Frei"));
    }
    c.TimerGesperrt->stop();
}

bool LightBarrier::portConfigured() const {
    return ComPort.Port() != 0;
}

bool LightBarrier::isAutoMode() const {
    return c.LedModus->ledColor() == TLed::LedColor::Green;
}

void LightBarrier::Auto1Click() {
    if (portConfigured())
        ShowAutoMode();
}

void LightBarrier::Hand1Click() {
    ShowHandMode();
}

void LightBarrier::LedModusClick() {
    if (portConfigured() && !isAutoMode())
        ShowAutoMode();
    else
        ShowHandMode();
}

void LightBarrier::ShowAutoMode() {
    c.LedModus->setLedColor(TLed::LedColor::Green);
    c.LabelModus->setText(QStringLiteral("&Auto"));
    c.LedSignal->setLedColor(TLed::LedColor::Green);
    c.LabelGesperrt->setText(QStringLiteral("Frei"));
}

void LightBarrier::ShowHandMode() {
    c.LedModus->setLedColor(TLed::LedColor::Red);
    c.LabelModus->setText(QStringLiteral("&Hand"));
    c.LedSignal->setLedColor(TLed::LedColor::Red);
    c.LabelGesperrt->setText(QStringLiteral("Gesperrt"));
}

void LightBarrier::ComPortOpen() {
    c.LabelMadus2->setText(QStringLiteral("&Modus:"));
    c.LedModus->setCursor(Qt::PointingHandCursor);
}

void LightBarrier::ComPortClose() {
    c.LabelMadus2->setText(QStringLiteral("Modus:"));
    c.LedModus->unsetCursor();
}
