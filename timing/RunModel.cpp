/*
 * Turns run commands into state changes and returns the protocol lines for them, without storing
 * those lines. A run goes from Ready to Running to Stopped and back; start, split, stop and reset
 * each ask accepts() first and return an empty list when out of turn. Run times are worked out
 * from the ticks in fields_ when needed, so a command sets its tick before it builds its line.
 */
#include "timing/RunModel.h"

#include "platform/TickCounter.h"
#include "protocol/format/ProtocolLines.h"
#include "protocol/format/TimeText.h"
#include "settings/Settings.h"

bool RunModel::accepts(RunCommand command) const {
    switch (command) {
    case RunCommand::Start:
        return state_ == RunState::Ready;
    case RunCommand::Split:
        return splitsOpen();
    case RunCommand::Stop:
        return state_ == RunState::Running;
    case RunCommand::Reset:
        return state_ == RunState::Stopped;
    }
    return false;
}

RunCommand RunModel::nextCommand() const {
    switch (state_) {
    case RunState::Ready:
        return RunCommand::Start;
    case RunState::Running:
        return splitsOpen_ ? RunCommand::Split : RunCommand::Stop;
    case RunState::Stopped:
        return RunCommand::Reset;
    }
    return RunCommand::Start;
}

QStringList RunModel::start(std::uint32_t tick, const RunEntry& entry) {
    if (!accepts(RunCommand::Start))
        return {};
    fields_.StartTick = tick;
    fields_.SplitCount = 0;
    numbersNextSplit_ = false;
    // Reads StartTick and SplitCount, so both must be set by now.
    enterRunning();

    QStringList lines;
    if (entry.protocolEndsWithText)
        lines.append(QString());
    lines.append(ProtocolLines::NumberLine(entry.runNumber, entry.name));
    lines.append(ProtocolLines::StartLine(mark(), ProtocolLines::TimeOfDay(entry.timeOfDay)));
    return lines;
}

QStringList RunModel::split(std::uint32_t tick) {
    if (!accepts(RunCommand::Split))
        return {};
    // Kept before the overwrite below, as the lap is measured from the split before this one.
    std::uint32_t previous = fields_.LastSplitTick;
    fields_.LastSplitTick = tick;
    ++fields_.SplitCount;
    if (fields_.SplitCount == 1)
        previous = tick; // a run's first lap time is 0 by convention
    numbersNextSplit_ = true;
    // With a limit of 3 the second split closes SPLIT (2 >= 3 - 1), and STOPP ends the third lap.
    splitsOpen_ = !SplitLimitReached(settings_.SplitLimit, fields_.SplitCount);
    return {ProtocolLines::SplitLine(mark(), timeText(lastSplitRunTime()), fields_.SplitCount,
                                     timeText(tickDifference(tick, previous)))};
}

QStringList RunModel::stop(std::uint32_t tick) {
    if (!accepts(RunCommand::Stop))
        return {};
    fields_.StopTick = tick;
    state_ = RunState::Stopped;
    splitsOpen_ = false;
    numbersNextSplit_ = false;
    const QString runTimeText = timeText(stoppedRunTime());
    if (fields_.SplitCount == 0)
        return {ProtocolLines::StopLine(mark(), runTimeText)};
    // STOPP ends a lap too: after 2 splits it writes lap 3, timed from the last split.
    return {ProtocolLines::StopLine(mark(), runTimeText, fields_.SplitCount + 1,
                                    timeText(tickDifference(tick, fields_.LastSplitTick)))};
}

QStringList RunModel::reset() {
    if (!accepts(RunCommand::Reset))
        return {};
    state_ = RunState::Ready;
    fields_.StopTick = fields_.StartTick;
    return {QString()};
}

QStringList RunModel::abandon(std::uint32_t tick) {
    if (state_ != RunState::Running)
        return {};
    const QString runTimeText = timeText(runTime(tick));
    state_ = RunState::Ready;
    splitsOpen_ = false;
    numbersNextSplit_ = false;
    fields_.StopTick = fields_.StartTick;
    return {ProtocolLines::AbandonLine(mark(), runTimeText), QString()};
}

void RunModel::resume(std::uint32_t startTick, std::int32_t splitCount,
                      std::int32_t lastSplitRunTime) {
    fields_.StartTick = startTick;
    fields_.SplitCount = splitCount;
    numbersNextSplit_ = true;
    // Must follow the count, which decides whether SPLIT opens at all, and come before the line
    // below, because it sets LastSplitTick back to the start.
    enterRunning();
    // Unsigned arithmetic wraps like the counter. A start at tick 1000 with a last split at 2500
    // ms gives 3500.
    fields_.LastSplitTick = startTick + static_cast<std::uint32_t>(lastSplitRunTime);
}

void RunModel::closeSplits() {
    // Stays closed until enterRunning() works it out anew, since split() is refused meanwhile.
    splitsOpen_ = false;
}

std::int32_t RunModel::runTime(std::uint32_t tick) const {
    return tickDifference(tick, fields_.StartTick);
}

std::int32_t RunModel::lastSplitRunTime() const {
    return runTime(fields_.LastSplitTick);
}

std::int32_t RunModel::stoppedRunTime() const {
    return runTime(fields_.StopTick);
}

void RunModel::enterRunning() {
    state_ = RunState::Running;
    fields_.LastSplitTick = fields_.StartTick;
    // A limit of 1 closes SPLIT from the start (0 >= 0), so nextCommand() goes straight to Stop.
    splitsOpen_ = !SplitLimitReached(settings_.SplitLimit, fields_.SplitCount);
}

QString RunModel::mark() const {
    return ProtocolLines::Mark(BarrierEventActive);
}

QString RunModel::timeText(std::int32_t milliseconds) const {
    return TimeToText(milliseconds, settings_.Acc);
}
