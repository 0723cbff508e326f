#pragma once

#include <QString>
#include <QStringList>
#include <QTime>
#include <cstdint>

struct Settings;

// The three states of a run. While Running, SPLIT may still be closed by the split
// limit; RunModel::splitsOpen() tells.
enum class RunState { Ready, Running, Stopped };

// The four run commands, in the order the light barrier walks a run through them.
enum class RunCommand { Start, Split, Stop, Reset };

struct RunFields {
    // Tick at START, or the recomputed start of a resumed run.
    std::uint32_t StartTick = 0;
    std::uint32_t LastSplitTick = 0;
    // Tick at STOPP; RESET sets it to StartTick so that an idle redraw shows zero.
    std::uint32_t StopTick = 0;
    std::int32_t SplitCount = 0;
};

// The two readings of the split limit (laps per run, 0 for none).
//
// They agree for every limit the settings dialog can set (0 to 9999) and differ only
// for a hand-edited negative one. The run commands take only a positive limit as a
// limit, so a negative one lets a run split without end. The light barrier's "Mit
// Split" algorithm takes every limit but 0 as a limit, so with a negative one every
// trigger during a run closes SPLIT and stops the run instead. Both have always
// behaved so and a barrier set up that way relies on it, so neither is folded into
// the other.
//
// The rule of the run commands: SPLIT closes once splitCount reaches limit - 1, so a
// run has at most `limit` laps.
constexpr bool SplitLimitReached(std::int32_t splitLimit, std::int32_t splitCount) {
    return splitLimit > 0 && splitCount >= splitLimit - 1;
}
// The rule of the light barrier's "Mit Split" algorithm.
constexpr bool BarrierSplitLimitReached(std::int32_t splitLimit, std::int32_t splitCount) {
    return splitLimit != 0 && static_cast<std::int64_t>(splitCount) >= std::int64_t{splitLimit} - 1;
}

// What START writes besides the times: the run's number and name, the wall clock's
// time of day, and whether the protocol's last line holds text (runs are separated
// by one empty line).
struct RunEntry {
    int runNumber = 1;
    QString name;
    QTime timeOfDay;
    bool protocolEndsWithText = false;
};

// The run state machine without any control: its state, its fields and the protocol
// lines each command writes. A command out of turn (SPLIT in Ready, START during a
// run, SPLIT once the limit has closed it) changes nothing and writes nothing, so the
// model holds its rules whatever the controls show.
//
// Times come in as tick counter readings, taken by the caller the moment the command
// was given. The split limit and the resolution are read from the settings at each
// command, so a change in the settings dialog applies from the next command on.
class RunModel {
public:
    explicit RunModel(const Settings& settings) : settings_(settings) {}

    RunState state() const { return state_; }
    const RunFields& fields() const { return fields_; }
    // Running, and SPLIT not closed by the split limit.
    bool splitsOpen() const { return state_ == RunState::Running && splitsOpen_; }
    // Whether the SPLIT button counts the next split ("SPLIT 3") rather than reading
    // "SPLIT": after a run's first split, and from a resume on.
    bool numbersNextSplit() const { return splitsOpen() && numbersNextSplit_; }
    bool accepts(RunCommand command) const;
    // The command a trigger gives next: START, SPLIT while it is open, STOPP, RESET.
    RunCommand nextCommand() const;

    // "A" instead of "H" on the lines written while the light barrier gives a command.
    bool barrierEventActive() const { return BarrierEventActive; }
    void setBarrierEventActive(bool active) { BarrierEventActive = active; }

    QStringList start(std::uint32_t tick, const RunEntry& entry);
    QStringList split(std::uint32_t tick);
    QStringList stop(std::uint32_t tick);
    QStringList reset();
    // Ends a run that is going without a time (a false start): writes its line and an
    // empty one, and is Ready again, as after RESET but with the same number. Refused
    // unless Running.
    QStringList abandon(std::uint32_t tick);
    // Continues an interrupted run that started at startTick with splitCount splits
    // taken, in any state, without a protocol line. The next lap is measured from
    // the run time of the last split taken (0: from the start).
    void resume(std::uint32_t startTick, std::int32_t splitCount,
                std::int32_t lastSplitRunTime = 0);
    // Closes SPLIT for the rest of the run, as the light barrier does once its own
    // reading of the split limit is reached.
    void closeSplits();

    // The run time at `tick`, and the run time of the last split.
    std::int32_t runTime(std::uint32_t tick) const;
    std::int32_t lastSplitRunTime() const;
    std::int32_t stoppedRunTime() const;

private:
    void enterRunning();
    QString mark() const;
    QString timeText(std::int32_t milliseconds) const;

    const Settings& settings_;
    RunState state_ = RunState::Ready;
    RunFields fields_;
    bool splitsOpen_ = false;
    bool numbersNextSplit_ = false;
    bool BarrierEventActive = false;
};

// Marks the commands given inside its lifetime as the light barrier's; it clears
// the mark even when a command throws.
class BarrierEventScope {
public:
    explicit BarrierEventScope(RunModel& model) : model_(model) {
        model_.setBarrierEventActive(true);
    }
    ~BarrierEventScope() { model_.setBarrierEventActive(false); }
    BarrierEventScope(const BarrierEventScope&) = delete;
    BarrierEventScope& operator=(const BarrierEventScope&) = delete;

private:
    RunModel& model_;
};
