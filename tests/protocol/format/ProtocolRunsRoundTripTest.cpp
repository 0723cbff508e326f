// The reader against the run commands themselves: whatever the run model writes, at
// each resolution, reads back as the runs that were timed.
#include "protocol/format/ProtocolRuns.h"
#include "settings/Settings.h"
#include "timing/RunModel.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// This is 967'296 ms, about 16 minutes, before the 32-bit counter returns to 0. Starts are an hour
// apart, so the wrap falls between the first and the second run.
constexpr std::uint32_t firstTick = 4'294'000'000U; // the tick counter wraps during the day

// The splits count from the run's start, not from one another. Without a stop the run stays open:
// neither stop nor reset is called.
struct TimedRun {
    int number;
    QString name;
    std::vector<std::int32_t> splits; // run times in ms
    std::optional<std::int32_t> stop;
    bool byBarrier = false;
};

// Times the runs one after another with the run model and returns the protocol.
class Race {
public:
    explicit Race(int resolution, int splitLimit = 0) {
        settings_.Acc = resolution;
        settings_.SplitLimit = splitLimit;
    }

    void time(const TimedRun& run) {
        RunModel& model = *model_;
        model.setBarrierEventActive(run.byBarrier);
        const std::uint32_t start = tick_;
        add(model.start(start, RunEntry{run.number, run.name, QTime(9, 5, 3), endsWithText()}));
        // The sum is unsigned, so it wraps just as the tick counter does.
        for (const std::int32_t at : run.splits)
            add(model.split(start + static_cast<std::uint32_t>(at)));
        if (run.stop) {
            add(model.stop(start + static_cast<std::uint32_t>(*run.stop)));
            add(model.reset());
        }
        // Always an hour on, even after a run of ten hours: a run's times count only from its own
        // start.
        tick_ += 3'600'000;
    }

    // The program ends during a run and the next start resumes it with `splitsTaken`.
    void restartAndResume(std::uint32_t startTick, int splitsTaken) {
        // The new model knows nothing of the run but what resume tells it, while lines stays, as
        // the saved protocol would.
        model_.emplace(settings_);
        model_->resume(startTick, splitsTaken);
    }
    void restart() { model_.emplace(settings_); }
    RunModel& model() { return *model_; }
    std::uint32_t nextStartTick() const { return tick_; }

    QStringList lines;

private:
    // False for an empty protocol as well as after an empty line.
    bool endsWithText() const { return !lines.isEmpty() && !lines.last().isEmpty(); }
    void add(const QStringList& written) { lines += written; }

    // Has to stand before model_, which is constructed from it.
    Settings settings_;
    std::optional<RunModel> model_{std::in_place, settings_};
    std::uint32_t tick_ = firstTick;
};

// Times are cut, not rounded: 59'999 ms gives 59'000, 59'900 or 59'990 at resolutions 0, 1 and 2.
std::int32_t cut(std::int32_t milliseconds, int resolution) {
    const std::int32_t unit = resolution == 0 ? 1000 : resolution == 1 ? 100 : 10;
    return milliseconds - milliseconds % unit;
}

class RoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(RoundTrip, EveryRunReadsBackAsItWasTimed) {
    const int resolution = GetParam();
    // Names that are empty, end in a number or are one must not be mistaken for other parts of the
    // line. The splits at 5'000 and 5'004 show the same time at each resolution. The run without a
    // stop comes last, because it leaves the model running.
    const std::vector<TimedRun> runs = {
        {3, QStringLiteral("Anna"), {65'430, 130'000}, 200'000},
        {4, QString(), {}, 59'999, true},
        {5, QStringLiteral("Anna Maria von 2"), {5'000, 5'004, 61'239}, 3'723'040},
        {12, QStringLiteral("12"), {999}, 36'000'000, true},
        {1'000'000, QStringLiteral("\"Ö\" €"), {100, 200, 300}, std::nullopt},
    };
    Race race(resolution);
    for (const TimedRun& run : runs)
        race.time(run);

    const ProtocolReading reading = ReadProtocolRuns(race.lines);

    EXPECT_TRUE(reading.remarks.empty());
    // The loop indexes both lists together, so a different count has to end the test here.
    ASSERT_EQ(reading.runs.size(), runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(runs[i].number));
        const ProtocolRun& read = reading.runs[i];
        const QChar mark = runs[i].byBarrier ? u'A' : u'H';
        EXPECT_EQ(read.number, runs[i].number);
        EXPECT_EQ(read.name, runs[i].name);
        EXPECT_EQ(read.startMark, mark);
        EXPECT_EQ(read.startTimeOfDay, QTime(9, 5, 3));
        EXPECT_TRUE(read.remarks.empty());
        EXPECT_FALSE(read.resumed);
        ASSERT_EQ(read.splits.size(), runs[i].splits.size());
        for (std::size_t s = 0; s < read.splits.size(); ++s) {
            EXPECT_EQ(read.splits[s].number, static_cast<int>(s + 1));
            EXPECT_EQ(read.splits[s].mark, mark);
            EXPECT_EQ(read.splits[s].runTime.milliseconds, cut(runs[i].splits[s], resolution));
            EXPECT_EQ(read.splits[s].runTime.fractionDigits, resolution);
        }
        ASSERT_EQ(read.finished(), runs[i].stop.has_value());
        if (runs[i].stop) {
            EXPECT_EQ(read.stop->runTime.milliseconds, cut(*runs[i].stop, resolution));
            // A stop carries a lap number only if splits came before it.
            EXPECT_EQ(read.stop->lapNumber.has_value(), !runs[i].splits.empty());
        }
    }
}

TEST_P(RoundTrip, ASplitLimitAndAResumedRunAreRecognised) {
    const int resolution = GetParam();
    Race race(resolution, 3);
    race.time({1, QStringLiteral("Limit"), {10'000, 20'000}, 30'000});
    // Taken before time() moves the tick on: the resumed run has to count from its original start.
    const std::uint32_t start = race.nextStartTick();
    race.time({2, QStringLiteral("Unterbrochen"), {10'000, 20'000}, std::nullopt});
    race.restartAndResume(start, 2);
    // Called directly, since time() would start a new run. The result is 50'000 ms from the
    // original start, not from the restart.
    race.lines += race.model().stop(start + 50'000);
    race.lines += race.model().reset();
    race.restart();
    race.time({3, QStringLiteral("Danach"), {}, 42'000});

    const ProtocolReading reading = ReadProtocolRuns(race.lines);

    ASSERT_EQ(reading.runs.size(), 3U);
    // Two splits and the stop count as reaching the limit of 3.
    EXPECT_TRUE(reading.runs[0].splitLimitReached(3));
    EXPECT_FALSE(reading.runs[0].resumed);
    EXPECT_TRUE(reading.runs[1].resumed) << race.lines.join('\n').toStdString();
    EXPECT_EQ(reading.runs[1].stop->runTime.milliseconds, 50'000);
    EXPECT_FALSE(reading.runs[2].resumed);
    EXPECT_EQ(reading.runs[2].stop->runTime.milliseconds, 42'000);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, RoundTrip, ::testing::Values(0, 1, 2),
                         [](const auto& resolution) {
                             // GoogleTest requires unique names of letters and digits here: Acc0,
                             // Acc1 and Acc2.
                             return "Acc" + std::to_string(resolution.param);
                         });

} // namespace
