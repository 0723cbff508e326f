#pragma once

#include "timing/RunModel.h"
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
class QWidget;
class RunProtocol;
class SettingsKeyWriter;
class StartOrder;
class TBitBtnWithColor;
class TickCounter;
class TimeDisplay;
class WallClock;
struct Settings;

// The controls a run switches, all owned by the main window.
struct RunControls {
    TBitBtnWithColor *bSTART, *bLAP, *bSTOP, *bRESET;
    // The hidden menu's run items, their shortcuts already set by the window.
    QAction *mStart, *mLAP, *mStop, *mReset;
    // Abandons the run that is going; enabled only then.
    QAction* mAbort;
    QLineEdit* editStartN;
    QSpinBox* seStartN;
    // Inside the name field's right end: the name as the protocol stores it, shown
    // only when that differs from what was typed.
    QLabel* LabelNameInProtocol;
    QAbstractButton* bCFG;
    // Takes the keyboard focus after each command, away from the entry fields.
    QWidget* LedSignal;
    // Redraws the running time; 10 ms, precise, off while no run is going.
    QTimer* Clock;
    // Offers to resume an interrupted run.
    QAbstractButton* sbRet;
};

// Shows the run model on the controls and gives it the commands of the buttons,
// their menu items and the light barrier. Each command reads the tick counter first,
// then lets the model decide; the controls only mirror the model's state, through
// one table, so a disabled item (which ignores its key, its click and its button's
// press) always matches a command the model would refuse.
class RunController final : public QObject {
    Q_OBJECT
public:
    // The start stamp goes to the key writer, so no command waits for the disk.
    RunController(const RunControls& controls, TimeDisplay& display, RunProtocol& protocol,
                  const TickCounter& ticks, const WallClock& wallClock,
                  SettingsKeyWriter& settingsKey, const Settings& settings,
                  QObject* parent = nullptr);

    // The handlers of the four menu items.
    void mStartClick();
    void mLAPClick();
    void mStopClick();
    void mResetClick();
    void mAbortClick();
    void ClockTimer();

    // Gives a command that was given at `tick`; nothing when the model refuses it.
    void give(RunCommand command, std::uint32_t tick);
    // Gives a command now.
    void give(RunCommand command);
    // Continues an interrupted run that started at startTick, splitCount splits in.
    void ResumeRun(std::uint32_t startTick, std::int32_t splitCount);
    // Abandons the run that is going (a false start): its line goes into the protocol,
    // the display shows zero and the same number may start again at once; the run is
    // over, so nothing is left to resume. Nothing unless a run is going.
    void abandon(std::uint32_t tick);
    // Every start from now on belongs to run `raceRun` of the race: writes its line.
    // Refused (false) while a run is going; with a start list, the number moves to the
    // first start number of that run that is not done.
    bool switchRaceRun(int raceRun);
    // The run of the race in force, as the protocol says.
    int raceRun() const;
    // The start list that fills in names and picks the next number after RESET; none
    // (nullptr) to number the runs one after another. Must outlive its use here.
    void setStartOrder(const StartOrder* startOrder);

    // Closes SPLIT for the rest of the run (the light barrier's split limit).
    void closeSplits();
    // Numbers the next run after the last run in the protocol (see RunNumberAfter);
    // at start-up, once the protocol is back from its backup.
    void continueNumbering(bool lastRunResumable);

    // The number of the run that is going, or that the next START takes.
    int runNumber() const { return numberEntry_.runNumber(); }
    const RunModel& model() const { return model_; }
    RunModel& model() { return model_; }
    const RunFields& fields() const { return model_.fields(); }
    bool barrierEventActive() const { return model_.barrierEventActive(); }

signals:
    // A run has begun, new or resumed: the light barrier locks for its dead time.
    void runStarted();
    // A command was given and the model took it.
    void commandGiven(RunCommand command);
    // A run was abandoned.
    void runAbandoned();

private:
    void connectControls();
    void start(std::uint32_t tick);
    void split(std::uint32_t tick);
    void stop(std::uint32_t tick);
    void reset();
    void showState();
    void beginRun();
    void addLines(const QStringList& lines);
    bool moveToNextStartNumber(int after);

    const RunControls c_;
    TimeDisplay& display_;
    RunProtocol& protocol_;
    const TickCounter& ticks_;
    const WallClock& wallClock_;
    SettingsKeyWriter& settingsKey_;
    RunNumberEntry numberEntry_;
    RunModel model_;
    const StartOrder* startOrder_ = nullptr;
};
