/*
 * Feeds lists of protocol lines to ReadProtocolRuns and compares the result as text. The two
 * describe overloads flatten a run and its times into one string, so a ReadingCase needs only the
 * input lines and the strings expected for them, and the parameterized test compares whole lists.
 * Two plain tests after the table check the parsing of single times and the split limit of a run.
 */
#include "protocol/format/ProtocolRuns.h"

#include <gtest/gtest.h>

namespace {

// Shows the text as read next to the value parsed from it: "1.05,43" becomes "1.05,43=65430ms/2",
// so a table row fails if either the text, the milliseconds or the number of fraction digits is
// off.
QString describe(const ProtocolTime& time) {
    return time.text + QStringLiteral("=%1ms/%2").arg(time.milliseconds).arg(time.fractionDigits);
}

// One run in one line of text, so that a table can state what the reader must see.
QString describe(const ProtocolRun& run) {
    // The parts keep a fixed order whatever order the lines had: number, name, start, splits,
    // stop, resumed, remarks. The strings in the table rely on it.
    QStringList parts;
    // A run can open with a start line alone and then has no number. It prints "Nr ?" and an empty
    // name, as the second run of DamagedLinesBecomeRemarks does.
    parts << (run.number ? QStringLiteral("Nr %1").arg(*run.number) : QStringLiteral("Nr ?"))
          << QLatin1Char('"') + run.name + QLatin1Char('"');
    // A null mark stands for a run without a start line, and the whole part is then left out.
    if (!run.startMark.isNull())
        parts << QStringLiteral("start %1 %2")
                     .arg(run.startMark)
                     .arg(run.startTimeOfDay
                              ? run.startTimeOfDay->toString(QStringLiteral("HH:mm:ss"))
                              : QStringLiteral("?"));
    for (const ProtocolSplit& split : run.splits)
        parts << QStringLiteral("%1 split %2 %3 lap %4")
                     .arg(split.mark)
                     .arg(split.number)
                     .arg(describe(split.runTime), describe(split.lapTime));
    if (run.stop) {
        QString stop =
            QStringLiteral("%1 stop %2").arg(run.stop->mark).arg(describe(run.stop->runTime));
        // A stop carries a lap only in some runs, for example not when no split came before it.
        // lapTime is dereferenced on the strength of lapNumber, so the reader must set both or
        // neither.
        if (run.stop->lapNumber)
            stop += QStringLiteral(" lap %1 %2")
                        .arg(*run.stop->lapNumber)
                        .arg(describe(*run.stop->lapTime));
        parts << stop;
    } else {
        // Written out, so that a run cut short by the next number line differs visibly from one
        // with a stop.
        parts << QStringLiteral("no stop");
    }
    // The table expects this when a lap does not follow from the split before. A split at 45,00
    // with lap 45,00 after one at 20,00 should have had lap 25,00. A split count jumping from 1 to
    // 5, or a stop without a lap after a split, has the same effect.
    if (run.resumed)
        parts << QStringLiteral("resumed");
    // Remarks show their line counted from 1, so a row also proves where the reader found them. A
    // second stop or a split after the stop ends up here and leaves the stop already read
    // unchanged.
    for (const ProtocolRemark& remark : run.remarks)
        parts << QStringLiteral("remark %1 [%2]").arg(remark.line).arg(remark.text);
    return parts.join(QStringLiteral(" | "));
}

struct ReadingCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* title;
    QStringList lines;
    QStringList runs;
    // Lines that belong to no run, such as a heading before the first number line. Rows without
    // such lines leave it out and thereby expect none.
    QStringList remarks = {};
};

class ProtocolRunsTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ProtocolRunsTest, ReadsTheRuns) {
    const ProtocolReading reading = ReadProtocolRuns(GetParam().lines);

    QStringList runs;
    for (const ProtocolRun& run : reading.runs)
        runs << describe(run);
    QStringList remarks;
    for (const ProtocolRemark& remark : reading.remarks)
        remarks << QStringLiteral("%1 [%2]").arg(remark.line).arg(remark.text);
    // Comparing the complete lists makes a missing, extra or reordered run fail too, not just a
    // wrong one.
    EXPECT_EQ(runs, GetParam().runs);
    EXPECT_EQ(remarks, GetParam().remarks);
}

std::string caseName(const ::testing::TestParamInfo<ReadingCase>& info) {
    return info.param.title;
}

// Times in the protocol are cut, not rounded, so a lap may differ from the difference of its
// splits by one hundredth either way. In CutTimesStillFitTheirLaps, 20,10 less 10,09 is 10,01
// beside a lap of 10,00, and 30,19 less 20,10 is 10,09 beside 10,10; neither may count as resumed.
// With large lap numbers no blank separates the columns: "10:00.00,0010000." is the time
// 10:00.00,00 followed by split 10000.
INSTANTIATE_TEST_SUITE_P(
    Protocols, ProtocolRunsTest,
    ::testing::Values(
        ReadingCase{"Hundredths",
                    {"     Nr. : 3 Anna", "H  Start : 00:00.00,00   9:05.03",
                     "H  Split :     1.05,43   1.    0,00", "A  Split :     2.10,00   2. 1.04,57",
                     "H  Stopp :     3.20,00   3. 1.10,00", ""},
                    {"Nr 3 | \"Anna\" | start H 09:05:03"
                     " | H split 1 1.05,43=65430ms/2 lap 0,00=0ms/2"
                     " | A split 2 2.10,00=130000ms/2 lap 1.04,57=64570ms/2"
                     " | H stop 3.20,00=200000ms/2 lap 3 1.10,00=70000ms/2"}},
        ReadingCase{"Tenths",
                    {"     Nr. : 4 Ben", "A  Start : 00:00.00,00  14:00.00",
                     "A  Split :      1.05,4   1.     0,0",
                     "A  Stopp :   1:02.03,0   2. 1:00.57,6"},
                    {"Nr 4 | \"Ben\" | start A 14:00:00"
                     " | A split 1 1.05,4=65400ms/1 lap 0,0=0ms/1"
                     " | A stop 1:02.03,0=3723000ms/1 lap 2 1:00.57,6=3657600ms/1"}},
        ReadingCase{"WholeSeconds",
                    {"     Nr. : 5 ", "H  Start : 00:00.00,00   0:00.07", "H  Stopp :           0"},
                    {"Nr 5 | \"\" | start H 00:00:07 | H stop 0=0ms/0"}},
        ReadingCase{"NamesWithBlanksAndDigits",
                    {"     Nr. : 12 12", "     Nr. : 7 Anna Maria  von 2  ", "     Nr. : 8"},
                    {"Nr 12 | \"12\" | no stop", "Nr 7 | \"Anna Maria  von 2  \" | no stop",
                     "Nr 8 | \"\" | no stop"}},
        ReadingCase{"ARunEndedWithoutStopIsFollowedByTheNext",
                    {"     Nr. : 1 A", "H  Start : 00:00.00,00  10:00.00",
                     "A  Split :       41,20   1.    0,00", "", "     Nr. : 2 B",
                     "H  Start : 00:00.00,00  10:05.00", "H  Stopp :       52,00"},
                    {"Nr 1 | \"A\" | start H 10:00:00 | A split 1 41,20=41200ms/2 lap 0,00=0ms/2"
                     " | no stop",
                     "Nr 2 | \"B\" | start H 10:05:00 | H stop 52,00=52000ms/2"}},
        ReadingCase{"ResumedLapMeasuredFromTheRecomputedStart",
                    {"     Nr. : 1 A", "H  Start : 00:00.00,00  10:00.00",
                     "H  Split :       10,00   1.    0,00", "H  Split :       20,00   2.   10,00",
                     "H  Split :       45,00   3.   45,00", "H  Stopp :       50,00   4.    5,00"},
                    {"Nr 1 | \"A\" | start H 10:00:00 | H split 1 10,00=10000ms/2 lap 0,00=0ms/2"
                     " | H split 2 20,00=20000ms/2 lap 10,00=10000ms/2"
                     " | H split 3 45,00=45000ms/2 lap 45,00=45000ms/2"
                     " | H stop 50,00=50000ms/2 lap 4 5,00=5000ms/2 | resumed"}},
        ReadingCase{"ResumedWithASplitCountThatSkips",
                    {"     Nr. : 1 A", "H  Start : 00:00.00,00  10:00.00",
                     "H  Split :       10,00   1.    0,00", "H  Split :       20,00   5.   20,00"},
                    {"Nr 1 | \"A\" | start H 10:00:00 | H split 1 10,00=10000ms/2 lap 0,00=0ms/2"
                     " | H split 5 20,00=20000ms/2 lap 20,00=20000ms/2 | no stop | resumed"}},
        ReadingCase{"ResumedWithoutSplitsAfterwards",
                    {"     Nr. : 1 A", "H  Start : 00:00.00,00  10:00.00",
                     "H  Split :       10,00   1.    0,00", "H  Stopp :       50,00"},
                    {"Nr 1 | \"A\" | start H 10:00:00 | H split 1 10,00=10000ms/2 lap 0,00=0ms/2"
                     " | H stop 50,00=50000ms/2 | resumed"}},
        ReadingCase{"CutTimesStillFitTheirLaps",
                    {"     Nr. : 1 A", "H  Start : 00:00.00,00  10:00.00",
                     "H  Split :       10,09   1.    0,00", "H  Split :       20,10   2.   10,00",
                     "H  Stopp :       30,19   3.   10,10"},
                    {"Nr 1 | \"A\" | start H 10:00:00 | H split 1 10,09=10090ms/2 lap 0,00=0ms/2"
                     " | H split 2 20,10=20100ms/2 lap 10,00=10000ms/2"
                     " | H stop 30,19=30190ms/2 lap 3 10,10=10100ms/2"}},
        ReadingCase{
            "FourDigitLapNumbersRunIntoTheTimes",
            {"     Nr. : 1 A", "A  Split : 10:00.00,0010000. 0,00",
             "A  Stopp :  1:00.00,010001.10:00.00,0"},
            {"Nr 1 | \"A\" | A split 10000 10:00.00,00=36000000ms/2 lap 0,00=0ms/2"
             " | A stop 1:00.00,0=3600000ms/1 lap 10001 10:00.00,0=36000000ms/1 | resumed"}},
        ReadingCase{
            "DamagedLinesBecomeRemarks",
            {"Rennen am Sonntag", "     Nr. : 1 A", "H  Start : 00:00.00,00  10:00.00",
             "H  Split :  kaputt", "X  Stopp :       50,00", "H  Stopp :       50,00",
             "H  Stopp :       51,00", "H  Split :       52,00   1.    0,00",
             "H  Start : 00:00.00,00  10:02.00", "H  Stopp :     1.75,00"},
            {"Nr 1 | \"A\" | start H 10:00:00 | H stop 50,00=50000ms/2"
             " | remark 4 [H  Split :  kaputt] | remark 5 [X  Stopp :       50,00]"
             " | remark 7 [H  Stopp :       51,00]"
             " | remark 8 [H  Split :       52,00   1.    0,00]",
             "Nr ? | \"\" | start H 10:02:00 | no stop | remark 10 [H  Stopp :     1.75,00]"},
            {"1 [Rennen am Sonntag]"}}),
    caseName);

TEST(ProtocolTimeTest, ReadsEachResolutionAndRefusesWhatTimeToTextNeverWrites) {
    EXPECT_EQ(ReadProtocolTime("0,00"), (ProtocolTime{"0,00", 0, 2}));
    // The largest time with two fraction digits. The text has no digit for single milliseconds, so
    // the value ends in 990 and not 999.
    EXPECT_EQ(ReadProtocolTime("99:59.59,99"), (ProtocolTime{"99:59.59,99", 359999990, 2}));
    EXPECT_EQ(ReadProtocolTime("1:02.03"), (ProtocolTime{"1:02.03", 3723000, 0}));
    EXPECT_EQ(ReadProtocolTime("59,9"), (ProtocolTime{"59,9", 59900, 1}));
    // Refused are a part after the first without its leading zero ("1.5", "1:5.00"), seconds of
    // 60, a fraction of no or three digits, and a trailing blank, which is not trimmed.
    for (const char* text : {"", "1.5", "1:5.00", "1.60", "60", "0,123", "1,", "a", "1.05,43 "})
        EXPECT_FALSE(ReadProtocolTime(text)) << text;
}

TEST(ProtocolRunsTest, SplitLimitReachedOnceNoFurtherSplitWasPossible) {
    const ProtocolReading reading = ReadProtocolRuns(
        {"     Nr. : 1 A", "A  Split :       10,00   1.    0,00",
         "A  Split :       20,00   2.   10,00", "A  Stopp :       30,00   3.   10,00"});
    // Stops the test here if the count is wrong, because front() on an empty list is undefined.
    ASSERT_EQ(reading.runs.size(), 1U);
    const ProtocolRun& run = reading.runs.front();

    // Two splits and a stop with lap 3: the limit of 3 is already reached with the second split,
    // while a limit of 4 would have left room for one more.
    EXPECT_TRUE(run.splitLimitReached(3));
    EXPECT_FALSE(run.splitLimitReached(4));
    EXPECT_FALSE(run.splitLimitReached(0)) << "0 sets no limit";
}

} // namespace
