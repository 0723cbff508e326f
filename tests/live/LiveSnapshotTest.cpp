/*
 * Builds snapshots from a clock and a parsed protocol and checks the results, the last finishers
 * and the entrant on course. Most tests share one protocol with a tie, times of different
 * precision and a run still going. Options passed to the builder limit the finishers or sort the
 * runs into categories, and ranks and gaps then count within each category. The last test needs no
 * protocol and checks how the clock works out its time at a later tick.
 */
#include "live/LiveSnapshot.h"

#include "LiveProtocol.h"

#include <gtest/gtest.h>

namespace {

// The order is the order of finishing, which differs from the order of rank. Cara and Emil tie,
// Anna has tenths only and Gert whole seconds.
const QStringList race = LiveProtocolOf({{7, "Cara", "1.05,43"},
                                         {2, "Bert", "59,99"},
                                         {5, "Emil", "1.05,43"},
                                         {1, "Anna", "1.07,4"},
                                         {3, "Gert", "2.01"},
                                         {9, "Dora", ""}});

const LiveClock running{.state = LiveRunState::Running, .runTime = 1500, .tick = 100};

// The fields of a result that the tests compare, flat enough to write as a table.
struct Row {
    int rank;
    int number;
    QString time;
    QString behind;
};

// A run without a number becomes -1, which no expected row uses.
std::vector<Row> rowsOf(const LiveCategory& category) {
    std::vector<Row> rows;
    for (const LiveResult& result : category.results)
        rows.push_back(
            {result.rank, result.entrant.number.value_or(-1), result.time, result.behind});
    return rows;
}

void expectRows(const LiveCategory& category, const std::vector<Row>& expected) {
    const std::vector<Row> rows = rowsOf(category);
    // Stops before the loop if the sizes differ, since the loop indexes both lists by the same i.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].rank, expected[i].rank);
        EXPECT_EQ(rows[i].number, expected[i].number);
        EXPECT_EQ(rows[i].time, expected[i].time);
        EXPECT_EQ(rows[i].behind, expected[i].behind);
    }
}

// Ranks as the results list does; the time behind the first keeps each run's digits;
// the run still going is on course, not a result.
TEST(LiveSnapshotTest, ResultsRankFinishedRunsWithTheirTimeBehindTheFirst) {
    const LiveSnapshot snapshot = BuildLiveSnapshot(running, *ParsedLiveProtocol(race));
    ASSERT_EQ(snapshot.categories.size(), 1U);
    EXPECT_EQ(snapshot.categories[0].name, QString());
    // The tied runs share rank 2 and the next is 4. Between them 5 stands before 7, although 7
    // finished first. Each gap has the digits of its own run: 1.07,4 less 59,99 is 7,41 and shows
    // +7,4, and 2.01 less 59,99 is 61,01 and shows +1.01.
    expectRows(snapshot.categories[0], {{1, 2, "59,99", ""},
                                        {2, 5, "1.05,43", "+5,44"},
                                        {2, 7, "1.05,43", "+5,44"},
                                        {4, 1, "1.07,4", "+7,4"},
                                        {5, 3, "2.01", "+1.01"}});
    ASSERT_TRUE(snapshot.onCourse);
    EXPECT_EQ(*snapshot.onCourse, (LiveEntrant{.number = 9, .name = "Dora"}));
}

TEST(LiveSnapshotTest, LastFinishersAreNewestFirstWithTheirRank) {
    LiveOptions three;
    // Five runs have finished, so the limit leaves out the two oldest, Bert and Cara. The ranks
    // still count all five.
    three.lastFinishers = 3;
    const LiveSnapshot snapshot = BuildLiveSnapshot(running, *ParsedLiveProtocol(race), three);
    const std::vector<LiveFinisher> expected{
        {.entrant = {.number = 3, .name = "Gert"}, .time = "2.01", .rank = 5},
        {.entrant = {.number = 1, .name = "Anna"}, .time = "1.07,4", .rank = 4},
        {.entrant = {.number = 5, .name = "Emil"}, .time = "1.05,43", .rank = 2}};
    EXPECT_EQ(snapshot.lastFinishers, expected);
}

// The run on course is the clock's: the one going, or the one just stopped; none once
// the clock is reset, and none in an empty protocol.
TEST(LiveSnapshotTest, RunOnCourseFollowsTheClock) {
    // A protocol whose only run has its stop time. The clock's state alone decides whether Ida is
    // still named.
    const QStringList stopped = LiveProtocolOf({{4, "Ida", "12,5"}});
    const struct {
        LiveRunState state;
        QStringList protocol;
        std::optional<LiveEntrant> onCourse;
    } cases[] = {
        {LiveRunState::Running, race, LiveEntrant{.number = 9, .name = "Dora"}},
        {LiveRunState::Stopped, stopped, LiveEntrant{.number = 4, .name = "Ida"}},
        {LiveRunState::Ready, stopped, std::nullopt},
        {LiveRunState::Running, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        const LiveSnapshot snapshot =
            BuildLiveSnapshot(LiveClock{.state = c.state}, *ParsedLiveProtocol(c.protocol));
        EXPECT_EQ(snapshot.onCourse, c.onCourse);
    }
}

TEST(LiveSnapshotTest, AnEmptyProtocolHasOneEmptyCategory) {
    const LiveSnapshot snapshot = BuildLiveSnapshot(LiveClock{}, *EmptyParsedProtocol());
    ASSERT_EQ(snapshot.categories.size(), 1U);
    EXPECT_TRUE(snapshot.categories[0].results.empty());
    EXPECT_TRUE(snapshot.lastFinishers.empty());
}

// With categories, each is ranked on its own, in the order its first run appears, and a
// finisher's rank is the one in its category.
TEST(LiveSnapshotTest, CategoriesAreRankedEachOnItsOwn) {
    LiveOptions options;
    // Odd numbers go to Damen, even ones to Herren, and so would a run without a number. The first
    // run is number 7, so Damen comes first.
    options.categoryOf = [](const ProtocolRun& run) {
        return run.number.value_or(0) % 2 == 1 ? QStringLiteral("Damen") : QStringLiteral("Herren");
    };
    const LiveSnapshot snapshot = BuildLiveSnapshot(running, *ParsedLiveProtocol(race), options);
    ASSERT_EQ(snapshot.categories.size(), 2U);
    EXPECT_EQ(snapshot.categories[0].name, "Damen");
    // Gaps count from the best of the category, 1.05,43, and are cut, not rounded: 1.07,4 is 1,97
    // behind and shows +1,9, and 2.01 is 55,57 behind and shows +55.
    expectRows(snapshot.categories[0], {{1, 5, "1.05,43", ""},
                                        {1, 7, "1.05,43", ""},
                                        {3, 1, "1.07,4", "+1,9"},
                                        {4, 3, "2.01", "+55"}});
    EXPECT_EQ(snapshot.categories[1].name, "Herren");
    expectRows(snapshot.categories[1], {{1, 2, "59,99", ""}});
    // Gert is fifth overall but fourth in Damen.
    EXPECT_EQ(snapshot.lastFinishers[0].rank, 4);
}

// The clock counts on only while running, across the tick counter's wrap.
TEST(LiveSnapshotTest, ClockCountsOnFromItsTimeBaseOnlyWhileRunning) {
    // In the second case the counter passes zero: from 0xFFFFFF00 to 0x100 are 0x200 ticks, so
    // 1500 + 512 = 2012. A stopped or ready clock keeps its 1500, however late it is asked.
    const struct {
        LiveRunState state;
        std::uint32_t tick;
        std::uint32_t now;
        std::int32_t expected;
    } cases[] = {
        {LiveRunState::Running, 100, 350, 1750},
        {LiveRunState::Running, 0xFFFFFF00U, 0x100U, 1500 + 0x200},
        {LiveRunState::Stopped, 100, 99999, 1500},
        {LiveRunState::Ready, 100, 99999, 1500},
    };
    for (const auto& c : cases) {
        const LiveClock clock{.state = c.state, .runTime = 1500, .tick = c.tick};
        EXPECT_EQ(clock.runTimeAt(c.now), c.expected);
    }
}

} // namespace
