/*
 * Feeds updates into a LiveFeed and checks what a reader can get back from it. Each update carries
 * the clock, a parsed protocol and the lines that are new. apply() numbers the new lines and
 * returns them, while linesAfter() serves a reader that already has some of them. The same update
 * also replaces the snapshot, which is where a reader starts when the kept lines cannot bring it
 * up to date. An open race in the update takes the place of the protocol's runs in that snapshot.
 */
#include "live/LiveFeed.h"

#include "LiveProtocol.h"
#include "race/ranking/RaceRanking.h"

#include <gtest/gtest.h>

namespace {

// Protocol and new lines are independent here: numbering tests pass no protocol, and snapshot
// tests pass no lines. The race stays unset, so the results come from the protocol.
LiveUpdate updateOf(const QStringList& protocol, const QStringList& newLines,
                    LiveRunState state = LiveRunState::Ready) {
    return LiveUpdate{
        .clock = {.state = state}, .protocol = ParsedLiveProtocol(protocol), .newLines = newLines};
}

TEST(LiveFeedTest, NumbersLinesFromOneInTheOrderTheyCame) {
    LiveFeed feed;
    EXPECT_EQ(feed.lastSeq(), 0U);
    EXPECT_EQ(feed.linesAfter(0), std::vector<NumberedLine>{});

    EXPECT_EQ(feed.apply(updateOf({}, {"a", "b"})),
              (std::vector<NumberedLine>{{1, "a"}, {2, "b"}}));
    // An update without lines uses up no number, so the next line gets 3.
    EXPECT_EQ(feed.apply(updateOf({}, {})), std::vector<NumberedLine>{});
    EXPECT_EQ(feed.apply(updateOf({}, {"c"})), (std::vector<NumberedLine>{{3, "c"}}));
    EXPECT_EQ(feed.lastSeq(), 3U);
    EXPECT_EQ(feed.linesAfter(1), (std::vector<NumberedLine>{{2, "b"}, {3, "c"}}));
    EXPECT_EQ(feed.linesAfter(3), std::vector<NumberedLine>{});
}

// A reader further behind than the kept lines, or ahead of the feed (it knew a feed
// before a restart), starts again from a snapshot.
TEST(LiveFeedTest, LinesNoLongerKeptOrNotYetWrittenSendTheReaderToASnapshot) {
    // Only two lines are kept, so of the four applied, 1 and 2 are gone.
    LiveFeed feed(2);
    feed.apply(updateOf({}, {"a", "b", "c", "d"}));
    const struct {
        LiveSequence after;
        std::optional<std::vector<NumberedLine>> lines;
    } cases[] = {
        {0, std::nullopt},
        {1, std::nullopt},
        {2, std::vector<NumberedLine>{{3, "c"}, {4, "d"}}},
        {3, std::vector<NumberedLine>{{4, "d"}}},
        {4, std::vector<NumberedLine>{}},
        {5, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        EXPECT_EQ(feed.linesAfter(c.after), c.lines);
    }
}

TEST(LiveFeedTest, SnapshotFollowsTheProtocolAndClockOfTheLastUpdate) {
    LiveFeed feed;
    // There is a snapshot with one category even before the first update.
    ASSERT_EQ(feed.snapshot().categories.size(), 1U);
    const QStringList protocol = LiveProtocolOf({{7, "Cara", "1.05,43"}, {9, "Dora", ""}});
    feed.apply(updateOf(protocol, {}, LiveRunState::Running));
    EXPECT_EQ(feed.snapshot(), BuildLiveSnapshot(LiveClock{.state = LiveRunState::Running},
                                                 *ParsedLiveProtocol(protocol)));
}

// While a race is open its results come with each update, in place of the protocol's
// runs; they go with the first update that has none.
TEST(LiveFeedTest, AnUpdateOfAnOpenRaceShowsTheRaceResults) {
    LiveFeed feed;
    const QStringList protocol =
        LiveProtocolOf({{7, "Cara", "1.05,43"}, {9, "Dora", "59,00"}, {4, "Ede", "1.00,00"}});
    const std::vector<Participant> startList{{7, "Cara", {}, {}, "Damen", {}},
                                             {9, "Dora", {}, {}, "Damen", {}},
                                             {4, "Ede", {}, {}, "Herren", {}}};
    // The record holds runs 7 and 9 only, although the start list also has 4.
    const RaceRuns runs{{{7, 1, 65430, 2, "1.05,43"}, {9, 1, 59000, 2, "59,00"}}, {}};
    LiveUpdate update = updateOf(protocol, {});
    update.race = LiveRace{std::make_shared<const RaceRanking>(
        RankRace(Race{"Lauf", {}, {}, {}, 1}, startList, runs))};
    feed.apply(update);
    ASSERT_EQ(feed.snapshot().categories.size(), 2U);
    EXPECT_EQ(feed.snapshot().categories[0].name, QStringLiteral("Damen"));
    EXPECT_EQ(feed.snapshot().categories[0].results.size(), 2U);
    // 1.05,43 less 59,00 leaves 6,43.
    EXPECT_EQ(feed.snapshot().categories[0].results[1].behind, QStringLiteral("+6,43"));
    EXPECT_EQ(feed.snapshot().categories[1].name, QStringLiteral("Herren"));
    // Ede's stop line is in the protocol but not in the race's record.
    EXPECT_TRUE(feed.snapshot().categories[1].results.empty());

    // The race is set but has no ranking. That gives no categories at all, instead of falling back
    // to the protocol.
    update.race = LiveRace{};
    feed.apply(update);
    EXPECT_TRUE(feed.snapshot().categories.empty()) << "a race not yet ranked shows no results";

    feed.apply(updateOf(protocol, {}));
    // Without a race the protocol counts again: one unnamed category with all three runs, Ede's
    // included.
    ASSERT_EQ(feed.snapshot().categories.size(), 1U);
    EXPECT_EQ(feed.snapshot().categories[0].name, QString());
    EXPECT_EQ(feed.snapshot().categories[0].results.size(), 3U);
}

} // namespace
