/*
 * Turns the lines of a race protocol into times and statuses per participant and run, and compares
 * them with expected text. Two tables share one case type and the same helpers: the first reads a
 * protocol as it stands, the second reads it as the race's record, where corrections and lifted
 * statuses count too. Small builders put the lines together, so a case reads as a sequence of
 * events, and the order of those events is often what decides the result.
 */
#include "race/RaceRuns.h"

#include "protocol/format/ProtocolLines.h"
#include "protocol/format/ProtocolRuns.h"
#include "race/RaceRecord.h"

#include <gtest/gtest.h>

namespace {

// Times come before statuses, whatever order the protocol had: 1.02,3 for number 2 in run 1
// becomes "2/1 1.02,3 (62300 ms, 1)". The count of digits is part of it, since 50 and 50,00 have
// the same milliseconds. Nothing is sorted here, so the cases also fix the order in which entries
// are returned.
QStringList describe(const RaceRuns& runs) {
    QStringList lines;
    for (const TimedRun& time : runs.times)
        lines << QStringLiteral("%1/%2 %3 (%4 ms, %5)")
                     .arg(time.startNumber)
                     .arg(time.run)
                     .arg(time.timeText)
                     .arg(time.milliseconds)
                     .arg(time.fractionDigits);
    // The last arg call fills both texts in one pass, so a percent sign in a status text is not
    // taken for a place marker.
    for (const StatusEntry& status : runs.statuses)
        lines << QStringLiteral("%1/%2 %3 [%4]")
                     .arg(status.startNumber)
                     .arg(status.run)
                     .arg(RunStatusText(status.status), status.reason);
    return lines;
}

// The protocol lines of one started run, ended by a stop, an abandon or nothing.
QStringList run(int number, const QString& end = {}) {
    // A leading minus is only this helper's mark for an abandon and is cut off before the line is
    // written: "-2,10" is an abandon at 2,10, "41,20" a stop, and an empty end leaves the run
    // going.
    QStringList lines = {ProtocolLines::NumberLine(number, QStringLiteral("X")),
                         ProtocolLines::StartLine(QStringLiteral("H"), QStringLiteral("10:00.00"))};
    if (end.startsWith(u'-'))
        lines << ProtocolLines::AbandonLine(QStringLiteral("H"), end.mid(1));
    else if (!end.isEmpty())
        lines << ProtocolLines::StopLine(QStringLiteral("H"), end);
    lines << QString();
    return lines;
}

// The line names its number and run itself, so it needs no start before it and no line that
// switches the run.
QString status(int number, int raceRun, RunStatus code, const QString& reason = {}) {
    return ProtocolLines::StatusLine(number, raceRun, code, reason);
}

// An empty oldTime is for a run that had no time, be it abandoned, still going or never started.
QString correction(int number, int raceRun, const QString& oldTime, const QString& newTime) {
    return ProtocolLines::CorrectionLine(number, raceRun, oldTime, newTime,
                                         QStringLiteral("Lichtschranke"));
}

QString lift(int number, int raceRun, RunStatus code) {
    return ProtocolLines::StatusLiftedLine(number, raceRun, code, QStringLiteral("Protest"));
}

struct RaceRunsCase {
    // Also used as the name of the test, so it must be unique within its table and made of letters
    // and digits.
    const char* title;
    QStringList protocol;
    QStringList expected;
};

class RaceRunsTest : public ::testing::TestWithParam<RaceRunsCase> {};

TEST_P(RaceRunsTest, TellsTheTimesAndStatusesOfTheRace) {
    EXPECT_EQ(describe(RaceRunsOfProtocol(ReadProtocolRuns(GetParam().protocol))),
              GetParam().expected);
}

// Without this gtest would number the cases, and a failure would not say which rule broke.
std::string caseName(const ::testing::TestParamInfo<RaceRunsCase>& info) {
    return info.param.title;
}

// Without a race run line all starts belong to run 1. For the same number and run the later start
// counts: 5 abandons, then finishes in 45,00, and the DNF is gone; if the second start is still
// going, neither a time nor a DNF is left. Status lines and abandons also go by order: 10 abandons
// and is then given DSQ, which stays, while 11 has DNS first and then abandons, which makes it
// DNF. A time and a status line don't displace each other, so 9 has both.
INSTANTIATE_TEST_SUITE_P(
    Protocols, RaceRunsTest,
    ::testing::Values(
        RaceRunsCase{
            "AnOldProtocolIsTheFirstRun",
            run(1, "41,20") + run(2, "1.02,3") + run(3) + run(4, "50"),
            {"1/1 41,20 (41200 ms, 2)", "2/1 1.02,3 (62300 ms, 1)", "4/1 50 (50000 ms, 0)"}},
        RaceRunsCase{
            "StartsCountInTheRunInForce",
            QStringList{ProtocolLines::RaceRunLine(1)} + run(1, "41,20") +
                QStringList{ProtocolLines::RaceRunLine(2)} + run(1, "40,00") + run(2, "39,99"),
            {"1/1 41,20 (41200 ms, 2)", "1/2 40,00 (40000 ms, 2)", "2/2 39,99 (39990 ms, 2)"}},
        RaceRunsCase{"AnAbandonIsADnf",
                     run(5, "-2,10") + run(6, "44,00"),
                     {"6/1 44,00 (44000 ms, 2)", "5/1 DNF []"}},
        RaceRunsCase{"AFalseStartThatStartsAgainCountsWithTheLaterRun",
                     run(5, "-2,10") + run(6, "44,00") + run(5, "45,00"),
                     {"5/1 45,00 (45000 ms, 2)", "6/1 44,00 (44000 ms, 2)"}},
        RaceRunsCase{"AStartAgainStillGoingHasNoTimeAndNoStatus", run(5, "-2,10") + run(5), {}},
        RaceRunsCase{"AnAbandonInTheOtherRunLeavesThisOneAlone",
                     run(5, "45,00") + QStringList{ProtocolLines::RaceRunLine(2)} + run(5, "-0,50"),
                     {"5/1 45,00 (45000 ms, 2)", "5/2 DNF []"}},
        RaceRunsCase{"TheLastStatusLineWins",
                     QStringList{status(7, 1, RunStatus::Dns),
                                 status(7, 1, RunStatus::Dsq, QStringLiteral("Tor 3"))} +
                         run(8, "30,00") + QStringList{status(8, 2, RunStatus::Dnf)},
                     {"8/1 30,00 (30000 ms, 2)", "7/1 DSQ [Tor 3]", "8/2 DNF []"}},
        RaceRunsCase{"AStatusAfterATimeKeepsBoth",
                     run(9, "30,00") +
                         QStringList{status(9, 1, RunStatus::Dsq, QStringLiteral("Frühstart"))},
                     {"9/1 30,00 (30000 ms, 2)", "9/1 DSQ [Frühstart]"}},
        RaceRunsCase{"AStatusLineAfterAnAbandonWinsAndOneBeforeItLoses",
                     run(10, "-1,00") +
                         QStringList{status(10, 1, RunStatus::Dsq, QStringLiteral("Frühstart"))} +
                         QStringList{status(11, 1, RunStatus::Dns)} + run(11, "-3,00"),
                     {"10/1 DSQ [Frühstart]", "11/1 DNF []"}}),
    caseName);

// The race's record: the same lines as the program writes them while the race is open,
// with its corrections and lifted statuses applied in their order.
class RaceRunsOfRecordTest : public ::testing::TestWithParam<RaceRunsCase> {};

TEST_P(RaceRunsOfRecordTest, AppliesTheCorrectionsAndTheLiftedStatusesInTheirOrder) {
    EXPECT_EQ(describe(RaceRunsOfRecord(RecordOfLines(GetParam().protocol))), GetParam().expected);
}

// A correction replaces the time or the DNF of an abandon, and gives a time even to number 3, who
// has no start. It leaves a status line alone, so 7 keeps DSQ beside 31,00. A later start or
// correction replaces it in turn. Neither 45,7x nor 61.00,00 reads as a time, so 45,00 stands. A
// lift takes away only what came before it: 9 loses DNS and then gets DNF, 13 keeps the DNS that
// follows its lift, and the lift for 10 has nothing to remove and adds no entry.
INSTANTIATE_TEST_SUITE_P(
    Records, RaceRunsOfRecordTest,
    ::testing::Values(
        RaceRunsCase{"ACorrectionReplacesTheTimeOfItsRunOnly",
                     run(1, "41,20") + QStringList{ProtocolLines::RaceRunLine(2)} +
                         run(1, "40,00") + QStringList{correction(1, 1, "41,20", "42,2")},
                     {"1/1 42,2 (42200 ms, 1)", "1/2 40,00 (40000 ms, 2)"}},
        RaceRunsCase{
            "ARunWithoutATimeGetsTheCorrectedOne",
            run(2) + QStringList{correction(2, 1, {}, "1.02,03"), correction(3, 1, {}, "50,00")},
            {"2/1 1.02,03 (62030 ms, 2)", "3/1 50,00 (50000 ms, 2)"}},
        RaceRunsCase{"ACorrectedAbandonIsNoLongerADnf",
                     run(4, "-2,10") + QStringList{correction(4, 1, {}, "44,00")},
                     {"4/1 44,00 (44000 ms, 2)"}},
        RaceRunsCase{"ALaterStartReplacesTheCorrection",
                     run(5, "45,00") + QStringList{correction(5, 1, "45,00", "44,00")} +
                         run(5, "43,00"),
                     {"5/1 43,00 (43000 ms, 2)"}},
        RaceRunsCase{"ALaterCorrectionReplacesTheEarlierOne",
                     run(5, "45,00") + QStringList{correction(5, 1, "45,00", "44,00"),
                                                   correction(5, 1, "44,00", "44,50")},
                     {"5/1 44,50 (44500 ms, 2)"}},
        RaceRunsCase{"ACorrectionWithATimeThatDoesNotReadChangesNothing",
                     run(6, "45,00") +
                         QStringList{QStringLiteral("     Korrektur : Nr. 6, 1. Durchgang, "
                                                    "alt 45,00, neu 45,7x, Grund: Tippfehler"),
                                     QStringLiteral("     Korrektur : Nr. 6, 1. Durchgang, "
                                                    "alt 45,00, neu 61.00,00")},
                     {"6/1 45,00 (45000 ms, 2)"}},
        RaceRunsCase{"ACorrectionLeavesAStatusLineAsItIs",
                     run(7, "30,00") +
                         QStringList{status(7, 1, RunStatus::Dsq, QStringLiteral("Tor 3")),
                                     correction(7, 1, "30,00", "31,00")},
                     {"7/1 31,00 (31000 ms, 2)", "7/1 DSQ [Tor 3]"}},
        RaceRunsCase{"ALiftTakesTheStatusAwayAndAStatusAfterItCountsAgain",
                     QStringList{status(8, 1, RunStatus::Dsq, QStringLiteral("Tor 3")),
                                 lift(8, 1, RunStatus::Dsq), status(9, 1, RunStatus::Dns),
                                 lift(9, 1, RunStatus::Dns), status(9, 1, RunStatus::Dnf),
                                 lift(10, 2, RunStatus::Dns)} +
                         run(8, "30,00"),
                     {"8/1 30,00 (30000 ms, 2)", "9/1 DNF []"}},
        RaceRunsCase{"ALiftedAbandonLeavesTheRunWithoutAResultUntilItStartsAgain",
                     run(11, "-1,00") + QStringList{lift(11, 1, RunStatus::Dnf)} +
                         run(12, "-1,00") + QStringList{lift(12, 1, RunStatus::Dnf)} +
                         run(12, "33,00"),
                     {"12/1 33,00 (33000 ms, 2)"}},
        RaceRunsCase{"ALiftBeforeTheStatusLeavesIt",
                     QStringList{lift(13, 1, RunStatus::Dns), status(13, 1, RunStatus::Dns)},
                     {"13/1 DNS []"}}),
    caseName);

} // namespace
