#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

class DeadTimeLock;
class QLabel;
class RunController;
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
// When the port's device goes away (an adapter unplugged) the barrier falls back
// to Hand at once; when the device is back it returns to Auto, provided it was in
// Auto before and no run was started by hand meanwhile.
class LightBarrier final : public QObject {
    Q_OBJECT
public:
    LightBarrier(const LightBarrierControls& controls, TComPort& port, RunController& run,
                 DeadTimeLock& lock, const Settings& settings, QObject* parent = nullptr);

    // Handlers of the port's events, on the GUI thread.
    void ComPortDSR();
    void ComPortOpen();
    void ComPortClose();
    void ComPortDeviceLost();
    void ComPortDeviceBack();

    void Auto1Click();
    void Hand1Click();
    void LedModusClick();

    void ShowAutoMode();
    void ShowHandMode();
    // Why the configured port is not working: a few words beside the mode and the
    // whole explanation as the mode lamp's tooltip, until the port opens or no port
    // is configured any more. Nothing modal: a run may be going.
    void showPortProblem(const QString& shortText, const QString& explanation);
    void clearPortProblem();
    BarrierMode mode() const { return mode_; }
    bool isAutoMode() const { return mode_ == BarrierMode::Auto; }

private:
    void triggerSplit();
    void NextAction();
    void StartDeadTimeLock();
    void TimerGesperrtTimer();
    bool portConfigured() const;

    const LightBarrierControls c_;
    TComPort& ComPort;
    RunController& run_;
    DeadTimeLock& lock_;
    const Settings& settings_;
    BarrierMode mode_ = BarrierMode::Hand;
    // Since the device went away: the mode it left, and whether a run was started
    // by hand meanwhile.
    BarrierMode modeBeforeDeviceLost_ = BarrierMode::Hand;
    bool runStartedWhileDeviceLost_ = false;
    // No real status word has this value, so the first event is always handled.
    static constexpr std::uint32_t unknownModemStatus = 0x55555555u;
    std::uint32_t LastModemStatus = unknownModemStatus;
};
