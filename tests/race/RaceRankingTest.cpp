#include "race/ranking/RaceRanking.h"

#include "protocol/format/ProtocolLines.h"
#include "protocol/format/ProtocolRuns.h"
#include "race/RaceFixture.h"
#include "race/RaceRecord.h"
#include "race/ranking/CategoryPlaces.h"

#include <gtest/gtest.h>

namespace {

Participant person(int number, const char* surname, const char* category) {
    return RacePerson(number, surname, category);
}

TimedRun timed(int number, int run, std::int32_t milliseconds, int digits = 2) {
    return FixtureTimed(number, run, milliseconds, digits);
}

const std::vector<Participant>& startList = FixtureStartList();
const RaceRuns& runs = FixtureRuns();

QString text(const std::optional<RaceTime>& time) {
    return time ? time->text : QStringLiteral("-");
}

QString run(const RunResult& result) {
    if (result.status)
        return RunStatusText(*result.status) +
               (result.reason.isEmpty() ? QString() : " (" + result.reason + ")");
    return text(result.time);
}

// "category: rank number total behind [run 1, run 2]" per entry.
QStringList described(const RaceRanking& ranking) {
    QStringList lines;
    for (const RankedCategory& category : ranking.categories)
        for (const RankedEntry& entry : category.entries) {
            QStringList runTexts;
            for (const RunResult& result : entry.runs)
                runTexts.append(run(result));
            lines.append(QStringLiteral("%1: %2 #%3 %4 %5 [%6]")
                             .arg(category.name)
                             .arg(entry.rank)
                             .arg(entry.participant.startNumber)
                             .arg(text(entry.total), text(entry.behind),
                                  runTexts.join(QStringLiteral(", "))));
        }
    return lines;
}

TEST(RaceRankingTest, TwoRunsSummedByCategoryWithTiesAndStatuses) {
    const RaceRanking ranking =
        RankRace(Race{"Vereinsmeisterschaft", {}, {}, {}, 2}, startList, runs);
    EXPECT_EQ(described(ranking),
              (QStringList{
                  "Herren: 1 #10 2.01,00 0,00 [1.00,00, 1.01,00]",
                  "Herren: 0 #11 - - [59,00, -]", // the second run still to come
                  "Damen: 1 #1 1.41,00 0,00 [50,00, 51,00]",
                  "Damen: 1 #2 1.41,00 0,00 [50,50, 50,50]",
                  "Damen: 1 #7 1.41,00 0,00 [50,9, 50,10]",
                  "Damen: 4 #3 1.42,45 1,45 [49,00, 53,45]",
                  "Damen: 0 #6 - - [DNF, DNS]",
                  "Damen: 0 #5 - - [DNS, 45,00]",
                  "Damen: 0 #4 - - [48,00, DSQ (Tor 7 ausgelassen)]",
                  "Jugend: 0 #20 - - [-, -]",
              }));
    // Timed, but not in the start list: apart, never ranked.
    ASSERT_EQ(ranking.forerunners.size(), 1U);
    EXPECT_EQ(ranking.forerunners[0].participant.startNumber, 99);
    EXPECT_EQ(ranking.forerunners[0].standing, Standing::Forerunner);
    EXPECT_EQ(ranking.forerunners[0].rank, 0);
    EXPECT_EQ(ranking.categories[1].entries[4].standing, Standing::Dnf);
    EXPECT_EQ(ranking.categories[1].entries[5].standing, Standing::Dns);
    EXPECT_EQ(ranking.categories[1].entries[6].standing, Standing::Dsq);
    EXPECT_EQ(ranking.categories[0].entries[1].standing, Standing::Incomplete);
}

TEST(RaceRankingTest, OneRunRanksByItsTimeAndLeavesTheSecondAside) {
    const RaceRanking ranking = RankRace(Race{"Sprint", {}, {}, {}, 1}, startList, runs);
    EXPECT_EQ(described(ranking), (QStringList{
                                      "Herren: 1 #11 59,00 0,00 [59,00]",
                                      "Herren: 2 #10 1.00,00 1,00 [1.00,00]",
                                      "Damen: 1 #4 48,00 0,00 [48,00]",
                                      "Damen: 2 #3 49,00 1,00 [49,00]",
                                      "Damen: 3 #1 50,00 2,00 [50,00]",
                                      "Damen: 4 #2 50,50 2,50 [50,50]",
                                      "Damen: 5 #7 50,9 2,90 [50,9]",
                                      "Damen: 0 #6 - - [DNF]",
                                      "Damen: 0 #5 - - [DNS]",
                                      "Jugend: 0 #20 - - [-]",
                                  }));
}

// Between the two runs the first run's standings are ranked; from the first finish of the
// second run on, the sums. Forerunners (by the start list's category, in any case, or a
// number it does not hold) are timed apart: they neither rank nor move the race on.
TEST(RaceRankingTest, BetweenTheRunsTheFirstRunIsRankedAndForerunnersStayApart) {
    const std::vector<Participant> list{person(1, "Anna", "Damen"), person(2, "Berta", "Damen"),
                                        person(3, "Cora", "Damen"), person(50, "Vor", "vorläufer")};
    RaceRuns timedSoFar{{timed(1, 1, 50'000), timed(2, 1, 49'000), timed(50, 1, 45'000),
                   timed(99, 1, 47'000), timed(50, 2, 44'000)},
                  {StatusEntry{3, 1, RunStatus::Dns, {}}}};
    const Race race{"Zwei", {}, {}, {}, 2};
    RaceRanking ranking = RankRace(race, list, timedSoFar);
    EXPECT_EQ(ranking.rankedRuns, 1);
    EXPECT_EQ(described(ranking), (QStringList{"Damen: 1 #2 49,00 0,00 [49,00, -]",
                                               "Damen: 2 #1 50,00 1,00 [50,00, -]",
                                               "Damen: 0 #3 - - [DNS, -]"}));
    QStringList forerunners;
    for (const RankedEntry& entry : ranking.forerunners)
        forerunners.append(QStringLiteral("%1 %2 %3")
                               .arg(entry.participant.startNumber)
                               .arg(entry.rank)
                               .arg(text(entry.total)));
    EXPECT_EQ(forerunners, (QStringList{"50 0 -", "99 0 -"}));

    timedSoFar.times.push_back(timed(1, 2, 51'000));
    ranking = RankRace(race, list, timedSoFar);
    EXPECT_EQ(ranking.rankedRuns, 2);
    EXPECT_EQ(described(ranking), (QStringList{"Damen: 1 #1 1.41,00 0,00 [50,00, 51,00]",
                                               "Damen: 0 #2 - - [49,00, -]",
                                               "Damen: 0 #3 - - [DNS, -]"}));
}

// The last of several times or statuses for a number and run counts; a status outweighs
// a time of the same run.
TEST(RaceRankingTest, LaterEntriesAndStatusesOutweighEarlierOnes) {
    const RaceRuns corrected{
        {timed(1, 1, 52'000), timed(1, 1, 51'000), timed(2, 1, 50'000)},
        {StatusEntry{2, 1, RunStatus::Dnf, {}}, StatusEntry{2, 1, RunStatus::Dsq, "Frühstart"}}};
    const RaceRanking ranking = RankRace(
        Race{"", {}, {}, {}, 1}, {person(1, "Anna", "D"), person(2, "Berta", "D")}, corrected);
    EXPECT_EQ(described(ranking),
              (QStringList{"D: 1 #1 51,00 0,00 [51,00]", "D: 0 #2 - - [DSQ (Frühstart)]"}));
}

// The protocol lines of one run stopped at `time` ("-" before it: abandoned).
QStringList finished(int number, const QString& time) {
    return {ProtocolLines::NumberLine(number, QStringLiteral("X")),
            ProtocolLines::StartLine(QStringLiteral("H"), QStringLiteral("10:00.00")),
            time.startsWith(u'-') ? ProtocolLines::AbandonLine(QStringLiteral("H"), time.mid(1))
                                  : ProtocolLines::StopLine(QStringLiteral("H"), time),
            QString()};
}

// "number/run: place" for every finished run of the protocol, placed by the job.
QStringList placesOf(const Race& race, const std::vector<Participant>& list,
                     const QStringList& protocol) {
    const CategoryPlaces places = CategoryPlacesJob(race, list, RecordOfLines(protocol))();
    QStringList lines;
    for (const ProtocolRun& run : ReadProtocolRuns(protocol).runs)
        if (run.finished())
            lines.append(
                QStringLiteral("%1/%2: %3").arg(*run.number).arg(run.raceRun).arg(places.of(run)));
    return lines;
}

// The board's place: among the first run's times after the first run, by the sum after
// the second; none without a category, for an unlisted number or out of the ranking.
TEST(RaceRankingTest, PlacesInTheCategoryAfterEachRun) {
    const std::vector<Participant> list{person(1, "Anna", "Damen"), person(2, "Berta", "Damen"),
                                        person(3, "Cora", "Damen"), person(10, "Hans", "Herren"),
                                        person(30, "Ohne", "")};
    QStringList protocol;
    for (const auto& [number, time] : std::vector<std::pair<int, QString>>{{1, "50,00"},
                                                                           {2, "50,50"},
                                                                           {3, "49,00"},
                                                                           {10, "1.00,00"},
                                                                           {99, "1.10,00"},
                                                                           {30, "55,00"}})
        protocol += finished(number, time);
    protocol += ProtocolLines::RaceRunLine(2);
    for (const auto& [number, time] : std::vector<std::pair<int, QString>>{
             {1, "51,00"}, {2, "50,50"}, {3, "-12,00"}, {10, "1.01,00"}})
        protocol += finished(number, time);

    EXPECT_EQ(placesOf(Race{"Zwei", {}, {}, {}, 2}, list, protocol),
              (QStringList{"1/1: 2. in Damen", "2/1: 3. in Damen", "3/1: 1. in Damen",
                           "10/1: 1. in Herren", "99/1: ", "30/1: ", "1/2: 1. in Damen",
                           "2/2: 1. in Damen", "10/2: 1. in Herren"}));

    protocol += ProtocolLines::StatusLine(1, 2, RunStatus::Dsq, QStringLiteral("Tor 3"));
    EXPECT_EQ(placesOf(Race{"Zwei", {}, {}, {}, 2}, list, protocol).mid(6),
              (QStringList{"1/2: ", "2/2: 1. in Damen", "10/2: 1. in Herren"}));

    // One run: the second run's lines are no runs of the race.
    EXPECT_EQ(placesOf(Race{"Eins", {}, {}, {}, 1}, list, protocol).mid(0, 4),
              (QStringList{"1/1: 2. in Damen", "2/1: 3. in Damen", "3/1: 1. in Damen",
                           "10/1: 1. in Herren"}));
}

// A run the ranking has not seen yet (the same number run again) has no place, so the
// board never shows the place of an earlier run.
TEST(RaceRankingTest, ARunNotYetRankedHasNoPlace) {
    const QStringList protocol = finished(1, QStringLiteral("50,00"));
    const CategoryPlaces places = CategoryPlacesJob(
        Race{"Eins", {}, {}, {}, 1}, {person(1, "Anna", "Damen")}, RecordOfLines(protocol))();
    ProtocolRun run = ReadProtocolRuns(protocol).runs.front();
    EXPECT_EQ(places.of(run), QStringLiteral("1. in Damen"));
    run.stop->runTime = *ReadProtocolTime(QStringLiteral("48,00"));
    EXPECT_EQ(places.of(run), QString());
    EXPECT_EQ(CategoryPlaces().of(run), QString());
}

} // namespace
