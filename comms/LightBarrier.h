#pragma once

#include "platform/serial/SerialOpenFailure.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

class DeadTimeLock;
class NoteBalloon;
class QLabel;
class RunController;
class SerialPorts;
class TComPort;
class TLed;
struct Settings;

// The controls that show the barrier's mode, all owned by the main window.
struct LightBarrierControls {
    TLed* LedModus;
    QLabel* LabelModus;
    QLabel* LabelMadus2;
    // Why the barrier gives no commands, in a few words beside "Modus:".
    QLabel* LabelModeReason;
    // Why Auto cannot be chosen, at the mode lamp when it is asked for.
    NoteBalloon* NoteModus;
};

// Auto: the barrier gives run commands. Hand: runs are driven by hand, and the
// barrier only takes splits under the "Mit Split" algorithm.
enum class BarrierMode { Hand, Auto };

// Turns the changes of the barrier's DSR line into run commands by the chosen
// trigger algorithm, locks the barrier for the dead time after a command that
// leaves a run going, and keeps the Auto and Hand modes.
//
// The next command comes from the run model, and is given through the run
// controller like a key's, so a command that does not fit the run state is refused
// by the same rules. The mode is kept here; the mode lamp only shows it. A command
// takes the time and the line state of its edge as the port's event thread saw
// them, not as they are when the GUI thread gets to it.
//
// Auto needs an open port: without one both lamps are dark, the barrier is in Hand,
// and a request for Auto is answered with the reason in a note at the mode lamp.
//
// When the port's device goes away (an adapter unplugged) the barrier falls back
// to Hand at once; when the device is back it returns to Auto, provided it was in
// Auto before and neither Hand was chosen nor a run started by hand meanwhile. A
// device missing when the port is to be opened is waited for in the same way, and
// brings Auto when it comes.
// Sets the port up for the light barrier's line: 9600 bit/s, 5 data bits, no parity,
// one stop bit, no handshake, DTR held on, DSR changes watched; no port chosen yet.
void ConfigureLightBarrierLine(TComPort& port);

class LightBarrier final : public QObject {
    Q_OBJECT
public:
    LightBarrier(const LightBarrierControls& controls, TComPort& port, RunController& run,
                 DeadTimeLock& lock, const Settings& settings, QObject* parent = nullptr);

    // Opens the port that is set on it and enters Auto. When it does not open, the
    // reason stands beside the mode, and a device that is not there is waited for.
    // Returns why it did not open.
    std::optional<SerialOpenFailure> connectPort(SerialPorts& ports);

    // Handlers of the port's events, on the GUI thread.
    void ComPortDSR();
    void ComPortOpen();
    void ComPortClose();
    void ComPortDeviceLost();
    void ComPortDeviceBack();

    void Auto1Click();
    void Hand1Click();
    void LedModusClick();

    // Auto while the port is open; otherwise only says why not.
    void ShowAutoMode();
    // Hand, also for when a missing device comes back.
    void ShowHandMode();
    // Why the configured port is not working: a few words beside the mode and the
    // whole explanation as the mode lamp's tooltip, until the port opens or no port
    // is configured any more. Nothing modal: a run may be going.
    void showPortProblem(const QString& shortText, const QString& explanation);
    void clearPortProblem();
    BarrierMode mode() const { return mode_; }
    bool isAutoMode() const { return mode_ == BarrierMode::Auto; }
    // Why Auto cannot be chosen now; empty while it can.
    QString whyNoAuto() const;

private:
    void triggerSplit();
    void NextAction();
    void StartDeadTimeLock();
    void TimerGesperrtTimer();
    bool portConfigured() const;
    void enterMode(BarrierMode mode);
    void showLamps();
    void explainNoAuto();

    const LightBarrierControls c_;
    TComPort& ComPort;
    RunController& run_;
    DeadTimeLock& lock_;
    const Settings& settings_;
    BarrierMode mode_ = BarrierMode::Hand;
    // While the device is missing: the mode it brings when it comes, and whether a
    // run was started by hand meanwhile.
    BarrierMode modeOnReturn_ = BarrierMode::Hand;
    bool runStartedWhileMissing_ = false;
    QString portProblem_;
    // No real status word has this value, so the first event is always handled.
    static constexpr std::uint32_t unknownModemStatus = 0x55555555u;
    std::uint32_t LastModemStatus = unknownModemStatus;
};
