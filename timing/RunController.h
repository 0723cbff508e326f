#pragma once

#include "timing/RunNumberEntry.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <cstdint>

class QAbstractButton;
class QAction;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimer;
class ProtocolPane;
class Registry;
class TBitBtnWithColor;
class TickCounter;
class TimeDisplay;
class TLed;
class WallClock;
struct Settings;

// The controls a run switches, all owned by the main window.
struct RunControls {
    TBitBtnWithColor *bSTART, *bLAP, *bSTOP, *bRESET;
    // The hidden menu's run items, their shortcuts already set by the window.
    QAction *mStart, *mLAP, *mStop, *mReset;
    QLineEdit* editStartN;
    QSpinBox* seStartN;
    QAbstractButton* bCFG;
    // The light barrier's dead-time lock.
    TLed* LedSignal;
    QLabel* LabelGesperrt;
    QTimer* TimerGesperrt;
    // Redraws the running time; 10 ms, precise, off while no run is going.
    QTimer* Clock;
    // Offers to resume an interrupted run.
    QAbstractButton* sbRet;
};

struct RunFields {
    // Tick at START, or the recomputed start of a resumed run.
    std::uint32_t StartTick = 0;
    std::uint32_t LastSplitTick = 0;
    // Tick at STOPP; RESET sets it to StartTick so that an idle redraw shows zero.
    std::uint32_t StopTick = 0;
    std::int32_t SplitCount = 0;
};

// The run state machine: START, SPLIT, STOPP and RESET, each reached through its
// menu item so that a disabled item ignores its key, its button and the light
// barrier alike. The state lives in the enabled flags of the buttons and items.
class RunController final : public QObject {
    Q_OBJECT
public:
    RunController(const RunControls& controls, TimeDisplay& display, ProtocolPane& protocol,
                  const TickCounter& ticks, const WallClock& wallClock, Registry& registry,
                  QString settingsKeyPath, const Settings& settings, QObject* parent = nullptr);

    void mStartClick();
    void mLAPClick();
    void mStopClick();
    void mResetClick();
    void ClockTimer();

    // Enters the running state; a new run (not resumed) also writes its start lines.
    void BeginRun(bool resume);
    // Continues an interrupted run that started at startTick, splitCount splits in.
    void ResumeRun(std::uint32_t startTick, std::int32_t splitCount);

    const RunFields& fields() const { return run; }
    bool barrierEventActive() const { return BarrierEventActive; }
    void setBarrierEventActive(bool active) { BarrierEventActive = active; }

private:
    void connectControls();
    void lockLightBarrier();
    bool splitLimitReached() const;
    void closeSplits();
    void showNextSplitNumber();
    void writeStartLines();
    QString mark() const;
    QString timeText(std::int32_t milliseconds) const;

    RunControls c;
    TimeDisplay& display;
    ProtocolPane& protocol;
    const TickCounter& ticks;
    const WallClock& wallClock;
    Registry& registry;
    QString settingsKeyPath;
    const Settings& settings;
    RunNumberEntry numberEntry;

    RunFields run;
    // The wall clock at START, for the stamp and the start line alike.
    QDateTime startTime;
    bool BarrierEventActive = false;
};

// Marks the commands given inside its lifetime as the light barrier's; it clears
// the mark even when a command throws.
class BarrierEventScope {
public:
    explicit BarrierEventScope(RunController& controller) : controller_(controller) {
        controller_.setBarrierEventActive(true);
    }
    ~BarrierEventScope() { controller_.setBarrierEventActive(false); }
    BarrierEventScope(const BarrierEventScope&) = delete;
    BarrierEventScope& operator=(const BarrierEventScope&) = delete;

private:
    RunController& controller_;
};
