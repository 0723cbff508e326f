// The run state machine on its own, without a single control: every command in
// every state, the two readings of the split limit, and resuming a run.
#include "timing/RunModel.h"

#include "settings/Settings.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

// Drives a run model through its commands and compares the protocol lines it returns and the state
// it is left in with hand-worked values. The fixture owns the settings and a model built on them.
// Its helpers turn run times into absolute ticks, put the model into a chosen situation and
// dispatch a command by its enum value. A refused command shows up as an empty list, so the tests
// read acceptance from the returned lines. The two split limit functions are also checked
// directly, without a model. The printer stands outside the unnamed namespace because GoogleTest
// finds it by argument-dependent lookup.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Far from zero, so a raw tick mistaken for a run time shows up: a split at tick 5,002,000 has to
// print 2,00.
constexpr std::uint32_t startTick = 5'000'000;
const QTime nineOhFive(9, 5, 3);

const char* name(RunCommand command) {
    switch (command) {
    case RunCommand::Start:
        return "START";
    case RunCommand::Split:
        return "SPLIT";
    case RunCommand::Stop:
        return "STOPP";
    case RunCommand::Reset:
        return "RESET";
    }
    // Reached only by a value outside the enumerators. Without a default label, compilers can warn
    // when a new command is missing above.
    return "?";
}

// Where a command is given: the three states, the running one before and after
// the split limit closed SPLIT.
enum class Situation { Ready, Running, RunningSplitsClosed, Stopped };

const char* name(Situation situation) {
    switch (situation) {
    case Situation::Ready:
        return "Ready";
    case Situation::Running:
        return "Running";
    case Situation::RunningSplitsClosed:
        return "Running, splits closed";
    case Situation::Stopped:
        return "Stopped";
    }
    return "?";
}

class RunModelTest : public ::testing::Test {
protected:
    // The last entry field is false, so the lines begin with the number line; with true an empty
    // line comes first.
    QStringList start(std::uint32_t tick = startTick) {
        return model().start(tick, RunEntry{3, QStringLiteral("Anna"), nineOhFive, false});
    }
    // Takes the run time, not a tick, so it suits only runs started at startTick.
    QStringList splitAfter(std::uint32_t milliseconds) {
        return model().split(startTick + milliseconds);
    }
    QStringList stopAfter(std::uint32_t milliseconds) {
        return model().stop(startTick + milliseconds);
    }

    // A run with one split (limit 2 then closes SPLIT), 1 s in.
    void enter(Situation situation) {
        if (situation == Situation::Ready)
            return;
        start();
        if (situation == Situation::RunningSplitsClosed) {
            // Has to come after the start and before the split: a changed limit takes effect with
            // the next command, and this split is the one that closes SPLIT.
            settings.SplitLimit = 2;
            splitAfter(1000);
        }
        if (situation == Situation::Stopped)
            stopAfter(1000);
    }

    // The tick is ignored for Reset. The model's answer is passed on unchanged, so an empty list
    // still means refused.
    QStringList give(RunCommand command, std::uint32_t tick) {
        switch (command) {
        case RunCommand::Start:
            return start(tick);
        case RunCommand::Split:
            return model().split(tick);
        case RunCommand::Stop:
            return model().stop(tick);
        case RunCommand::Reset:
            return model().reset();
        }
        return {};
    }

    // A fresh model on fresh settings, as for a new program.
    void renew() {
        // Assigned in place, so the object the model was built on stays the same one. Tests may
        // therefore change settings after this call and the model sees it.
        settings = Settings();
        model_.emplace(settings);
    }
    RunModel& model() { return *model_; }

    // Must be declared before model_, whose initializer uses it; members are initialized in
    // declaration order.
    Settings settings;

private:
    std::optional<RunModel> model_{std::in_place, settings};
};

TEST_F(RunModelTest, EveryCommandInEveryState) {
    struct Case {
        Situation situation;
        RunCommand command;
        // Given 2 s after the start; an empty list means refused.
        QStringList lines;
        RunState after;
        bool splitsOpenAfter;
    };
    // The clock time is nineOhFive, 9:05:03, with the hour padded by a space instead of a zero.
    const QStringList startLines{QStringLiteral("     Nr. : 3 Anna"),
                                 QStringLiteral("H  Start : 00:00.00,00   9:05.03")};
    // The first split prints its lap as 0,00 although 2 s have passed; only later laps show a
    // difference.
    const QString splitLine = QStringLiteral("H  Split :        2,00   1.    0,00");
    const Case cases[] = {
        {Situation::Ready, RunCommand::Start, startLines, RunState::Running, true},
        {Situation::Ready, RunCommand::Split, {}, RunState::Ready, false},
        {Situation::Ready, RunCommand::Stop, {}, RunState::Ready, false},
        {Situation::Ready, RunCommand::Reset, {}, RunState::Ready, false},
        {Situation::Running, RunCommand::Start, {}, RunState::Running, true},
        {Situation::Running, RunCommand::Split, {splitLine}, RunState::Running, true},
        {Situation::Running,
         RunCommand::Stop,
         {QStringLiteral("H  Stopp :        2,00")},
         RunState::Stopped,
         false},
        {Situation::Running, RunCommand::Reset, {}, RunState::Running, true},
        {Situation::RunningSplitsClosed, RunCommand::Start, {}, RunState::Running, false},
        {Situation::RunningSplitsClosed, RunCommand::Split, {}, RunState::Running, false},
        {Situation::RunningSplitsClosed,
         RunCommand::Stop,
         {QStringLiteral("H  Stopp :        2,00   2.    1,00")},
         RunState::Stopped,
         false},
        {Situation::RunningSplitsClosed, RunCommand::Reset, {}, RunState::Running, false},
        {Situation::Stopped, RunCommand::Start, {}, RunState::Stopped, false},
        {Situation::Stopped, RunCommand::Split, {}, RunState::Stopped, false},
        {Situation::Stopped, RunCommand::Stop, {}, RunState::Stopped, false},
        {Situation::Stopped, RunCommand::Reset, {QString()}, RunState::Ready, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(name(c.command)) + " in " + name(c.situation));
        renew();
        enter(c.situation);
        const RunFields before = model().fields();
        // Asked before the command is given, because giving it may change the state. This ties
        // accepts() to what the command then really does.
        EXPECT_EQ(model().accepts(c.command), !c.lines.isEmpty());

        // In the closed situation the split lies at 1 s, so STOPP at 2 s prints lap 2 with 1,00.
        // Without a split it prints the total alone. Reset answers with one empty string, which is
        // a list of one line and so counts as accepted.
        EXPECT_EQ(give(c.command, startTick + 2000), c.lines);
        EXPECT_EQ(model().state(), c.after);
        EXPECT_EQ(model().splitsOpen(), c.splitsOpenAfter);
        // A refused command must leave the run's ticks and split count as they were, not merely
        // return nothing.
        if (c.lines.isEmpty()) {
            EXPECT_EQ(model().fields().StartTick, before.StartTick);
            EXPECT_EQ(model().fields().SplitCount, before.SplitCount);
            EXPECT_EQ(model().fields().StopTick, before.StopTick);
        }
    }
}

TEST_F(RunModelTest, NextCommandWalksTheRunThroughItsStates) {
    // Three laps: two splits and the stop. After the second split the expected command changes
    // from Split to Stop.
    settings.SplitLimit = 3;
    const RunCommand expected[] = {RunCommand::Start, RunCommand::Split, RunCommand::Split,
                                   RunCommand::Stop,  RunCommand::Reset, RunCommand::Start};
    std::uint32_t tick = startTick;
    for (const RunCommand command : expected) {
        // An assertion that ends the test, since each later step builds on the state this command
        // leaves.
        ASSERT_EQ(model().nextCommand(), command) << name(command);
        EXPECT_FALSE(give(command, tick += 1000).isEmpty()) << name(command);
    }
}

TEST_F(RunModelTest, WorkedExampleWritesEveryLine) {
    EXPECT_EQ(start(), (QStringList{QStringLiteral("     Nr. : 3 Anna"),
                                    QStringLiteral("H  Start : 00:00.00,00   9:05.03")}));
    EXPECT_EQ(splitAfter(65430), QStringList{"H  Split :     1.05,43   1.    0,00"});
    EXPECT_EQ(model().lastSplitRunTime(), 65430);
    EXPECT_TRUE(model().numbersNextSplit());
    // The lap is measured from the previous split: 130000 - 65430 = 64570 ms, printed as 1.04,57.
    EXPECT_EQ(splitAfter(130000), QStringList{"H  Split :     2.10,00   2. 1.04,57"});
    // The stop closes the last lap and takes the next number: 200000 - 130000 = 70000 ms, printed
    // as 1.10,00.
    EXPECT_EQ(stopAfter(200000), QStringList{"H  Stopp :     3.20,00   3. 1.10,00"});
    EXPECT_EQ(model().stoppedRunTime(), 200000);
    EXPECT_EQ(model().reset(), QStringList{QString()});
    EXPECT_EQ(model().fields().StopTick, model().fields().StartTick) << "an idle redraw shows zero";
}

TEST_F(RunModelTest, StartSeparatesRunsAndMarksTheBarriersLines) {
    {
        // While this scope lives, the start line begins with A instead of H. The enclosing block
        // ends it before the split below, which is marked H again.
        const BarrierEventScope barrier(model());
        // An empty name still leaves the space after the number, and the true flag puts the empty
        // separating line in front.
        EXPECT_EQ(model().start(startTick, RunEntry{12, QString(), QTime(0, 0, 7), true}),
                  (QStringList{QString(), QStringLiteral("     Nr. : 12 "),
                               QStringLiteral("A  Start : 00:00.00,00   0:00.07")}));
    }
    EXPECT_FALSE(model().barrierEventActive());
    EXPECT_EQ(splitAfter(5000), QStringList{"H  Split :        5,00   1.    0,00"});
}

TEST_F(RunModelTest, RunTimesSpanTheWrapOfTheTickCounter) {
    start(0xFFFF'FC18u); // 1 s before the wrap
    // 0xFFFFFC18 is 1000 below 2^32, so 1000 ms pass up to the wrap and 4000 after it. Unsigned
    // 32-bit subtraction gives the 5000 directly.
    EXPECT_EQ(model().runTime(4000), 5000);
    EXPECT_EQ(model().stop(4000), QStringList{"H  Stopp :        5,00"});
}

// The limit counts laps including the one the stop ends, so a positive limit n is reached at n - 1
// splits, for both functions.
TEST(SplitLimitRules, TheCommandsAndTheBarrierReadANegativeLimitApart) {
    struct Case {
        std::int32_t limit;
        std::int32_t splitCount;
        bool commands;
        bool barrier;
    };
    const Case cases[] = {
        // 0: no limit for either.
        {0, 0, false, false},
        {0, 9999, false, false},
        // 1: one lap, no split at all.
        {1, 0, true, true},
        {1, 1, true, true},
        // 3: SPLIT closes after the second split.
        {3, 0, false, false},
        {3, 1, false, false},
        {3, 2, true, true},
        {3, 5, true, true},
        // -1: no limit for the commands, reached at once for the barrier.
        {-1, 0, false, true},
        {-1, 1, false, true},
        {-1, 100, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("limit " + std::to_string(c.limit) + ", splits " +
                     std::to_string(c.splitCount));
        EXPECT_EQ(SplitLimitReached(c.limit, c.splitCount), c.commands);
        EXPECT_EQ(BarrierSplitLimitReached(c.limit, c.splitCount), c.barrier);
    }
    // Subtracting 1 from this value in 32-bit signed arithmetic would be undefined behaviour.
    EXPECT_TRUE(BarrierSplitLimitReached(std::numeric_limits<std::int32_t>::min(), 0))
        << "no overflow at the end of the range";
}

TEST_F(RunModelTest, SplitLimitBoundsTheLapsOfARun) {
    struct Case {
        std::int32_t limit;
        int splitsAllowed;
    };
    // The 50 for limits 0 and -1 is just a sample count, showing that no split is refused along
    // the way.
    for (const Case c : {Case{0, 50}, Case{1, 0}, Case{3, 2}, Case{-1, 50}}) {
        SCOPED_TRACE(c.limit);
        renew();
        settings.SplitLimit = c.limit;
        start();
        for (int split = 1; split <= c.splitsAllowed; ++split)
            ASSERT_FALSE(splitAfter(static_cast<std::uint32_t>(split) * 1000).isEmpty()) << split;
        // For limit 1 no split has been given yet, so the start itself must already have closed
        // SPLIT.
        EXPECT_EQ(model().splitsOpen(), c.limit <= 0);
        if (c.limit > 0) {
            EXPECT_TRUE(splitAfter(99'000).isEmpty()) << "closed by the limit";
        }
        // Also proves that the refused split at 99 s was not counted.
        EXPECT_EQ(model().fields().SplitCount, c.splitsAllowed);
    }
}

TEST_F(RunModelTest, SplitLimitChangedDuringARunAppliesFromTheNextCommand) {
    start();
    splitAfter(1000);
    // One split is already taken, so limit 2 is reached at this moment, yet one more split still
    // goes through.
    settings.SplitLimit = 2;
    EXPECT_TRUE(model().splitsOpen()) << "the open SPLIT stays open until the next command";
    EXPECT_FALSE(splitAfter(2000).isEmpty());
    EXPECT_FALSE(model().splitsOpen());
    EXPECT_EQ(model().nextCommand(), RunCommand::Stop);
}

TEST_F(RunModelTest, BarrierClosesSplitsForTheRestOfTheRun) {
    start();
    // Closes SPLIT although splits were still open under the limit; the stop and reset that follow
    // are needed before a new start is accepted.
    model().closeSplits();
    EXPECT_FALSE(model().accepts(RunCommand::Split));
    EXPECT_EQ(model().nextCommand(), RunCommand::Stop);
    stopAfter(1000);
    model().reset();
    start();
    EXPECT_TRUE(model().splitsOpen()) << "the next run opens SPLIT again";
}

TEST_F(RunModelTest, ResumeContinuesARunInEveryState) {
    for (const Situation situation : {Situation::Ready, Situation::Running,
                                      Situation::RunningSplitsClosed, Situation::Stopped}) {
        SCOPED_TRACE(name(situation));
        renew();
        enter(situation);
        // The closed situation leaves a limit of 2 behind, which two resumed splits would exceed,
        // and SPLIT would be closed.
        settings.SplitLimit = 0;
        // Takes the recomputed start tick and the number of splits already taken. It overrides
        // whatever state the model is in, unlike the commands, which can be refused.
        model().resume(1000, 2);
        EXPECT_EQ(model().state(), RunState::Running);
        EXPECT_EQ(model().fields().StartTick, 1000u);
        EXPECT_EQ(model().fields().LastSplitTick, 1000u);
        EXPECT_EQ(model().fields().SplitCount, 2);
        EXPECT_TRUE(model().splitsOpen());
        EXPECT_TRUE(model().numbersNextSplit()) << "the SPLIT button reads \"SPLIT 3\"";
        // The lap of the first split after resuming runs from the recomputed start.
        EXPECT_EQ(model().split(11'000), QStringList{"H  Split :       10,00   3.   10,00"});
    }
}

TEST_F(RunModelTest, ResumeWithNoSplitTakenStillGivesTheFirstLapZero) {
    model().resume(1000, 0);
    EXPECT_TRUE(model().numbersNextSplit()) << "the SPLIT button reads \"SPLIT 1\"";
    // The zero lap depends on the split count, not on how the run began: with two splits resumed,
    // the same step prints the time since the start.
    EXPECT_EQ(model().split(6000), QStringList{"H  Split :        5,00   1.    0,00"});
}

TEST_F(RunModelTest, ResumeAtTheSplitLimitClosesSplit) {
    settings.SplitLimit = 4;
    // Resuming applies the limit at once: 3 splits reach 4 - 1, so only the stop is left, and it
    // ends lap 4.
    model().resume(1000, 3);
    EXPECT_FALSE(model().splitsOpen());
    EXPECT_FALSE(model().numbersNextSplit());
    EXPECT_EQ(model().stop(2000), QStringList{"H  Stopp :        1,00   4.    1,00"});
}

} // namespace
