#pragma once

#include <QObject>
#include <cstdint>

class QAbstractButton;
class QAction;
class QLabel;
class QObject;
class QTimer;
class RunController;
class TComPort;
class TLed;
struct Settings;

// The controls the light barrier reads and switches, all owned by the main window.
struct LightBarrierControls {
    // The run buttons tell which command is next; their menu items give it.
    QAbstractButton *bSTART, *bLAP, *bSTOP, *bRESET;
    QAction *mStart, *mLAP, *mStop, *mReset;
    // The mode: the mode lamp's colour is the mode (green Auto, red Hand).
    TLed* LedModus;
    QLabel* LabelModus;
    QLabel* LabelMadus2;
    // The dead-time lock.
    TLed* LedSignal;
    QLabel* LabelGesperrt;
    QTimer* TimerGesperrt;
};

// Turns the changes of the barrier's DSR line into run commands by the chosen
// trigger algorithm, locks the barrier for the dead time after a command that
// leaves a run going, and keeps the Auto and Hand modes.
//
// The commands are the same menu-item clicks as the keyboard's, so a command that
// does not fit the run state is ignored exactly as its key would be.
class LightBarrier final : public QObject {
    Q_OBJECT
public:
    LightBarrier(const LightBarrierControls& controls, TComPort& ComPort, RunController& run,
                 const Settings& settings, QObject* parent = nullptr);

    // Handlers of the port's events, on the GUI thread.
    void ComPortDSR();
    void ComPortOpen();
    void ComPortClose();

    void TimerGesperrtTimer();
    void Auto1Click();
    void Hand1Click();
    void LedModusClick();

    void ShowAutoMode();
    void ShowHandMode();
    bool isAutoMode() const;

private:
    void triggerSplit();
    void NextAction();
    void StartDeadTimeLock();
    bool portConfigured() const;

    LightBarrierControls c;
    TComPort& ComPort;
    RunController& run;
    const Settings& settings;
    // No real status word has this value, so the first event is always handled.
    std::uint32_t LastModemStatus = 0x55555555u;
};
