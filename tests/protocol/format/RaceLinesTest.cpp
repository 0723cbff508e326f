/*
 * Checks the lines a race adds to a protocol in both directions. The writers in ProtocolLines are
 * compared with literal text, and their output then goes through ReadProtocolRuns,
 * ReadCorrectionLine and ReadStatusLiftedLine to see that the values return. Other tests feed in
 * lines that merely resemble race lines and expect them to stay remarks without disturbing the run
 * around them. The describe helpers turn runs and statuses into text for these comparisons.
 */
#include "protocol/format/ProtocolLines.h"
#include "protocol/format/ProtocolRuns.h"

#include <gtest/gtest.h>

namespace {

// What the reader makes of the lines a race adds, in one line of text per run.
QString describeRaceRun(const ProtocolRun& run) {
    // A run without a number prints as 0 here.
    QString text = QStringLiteral("Nr %1 run %2").arg(run.number.value_or(0)).arg(run.raceRun);
    if (run.stop)
        text += QStringLiteral(" stop ") + run.stop->runTime.text;
    // Stop and abandon are printed independently, so a run that wrongly had both would show both
    // and fail the comparison.
    if (run.abandoned)
        text += QStringLiteral(" abandoned %1 %2 line %3")
                    .arg(run.abandoned->mark)
                    .arg(run.abandoned->runTime.text)
                    .arg(run.abandoned->line);
    for (const ProtocolRemark& remark : run.remarks)
        text += QStringLiteral(" remark [%1]").arg(remark.text);
    return text;
}

QString describeStatus(const ProtocolStatus& status) {
    return QStringLiteral("%1/%2 %3 [%4] line %5")
        .arg(status.startNumber)
        .arg(status.raceRun)
        .arg(RunStatusText(status.status), status.reason)
        .arg(status.line);
}

TEST(RaceLinesTest, LinesAreWrittenInTheProtocolsColumns) {
    EXPECT_EQ(ProtocolLines::RaceRunLine(1), QStringLiteral("     1. Durchgang"));
    EXPECT_EQ(ProtocolLines::RaceRunLine(2), QStringLiteral("     2. Durchgang"));
    EXPECT_EQ(ProtocolLines::AbandonLine(QStringLiteral("H"), QStringLiteral("3,21")),
              QStringLiteral("H  Abbruch:        3,21"));
    EXPECT_EQ(ProtocolLines::StatusLine(17, 2, RunStatus::Dsq, QStringLiteral("Tor 5 ausgelassen")),
              QStringLiteral("     Status : Nr. 17, 2. Durchgang, DSQ, Tor 5 ausgelassen"));
    // Without a reason the comma before it goes as well, and the line ends with the status.
    EXPECT_EQ(ProtocolLines::StatusLine(3, 1, RunStatus::Dns, QString()),
              QStringLiteral("     Status : Nr. 3, 1. Durchgang, DNS"));
    // A pasted reason with line breaks must not put a forged line into the protocol.
    EXPECT_EQ(
        ProtocolLines::StatusLine(4, 1, RunStatus::Dnf, QStringLiteral("Sturz\r\nH  Stopp : 1,00")),
        QStringLiteral("     Status : Nr. 4, 1. Durchgang, DNF, Sturz  H  Stopp : 1,00"));
}

TEST(RaceLinesTest, RunsBelongToTheRunOfTheRaceInForceAndAbandonsEndThem) {
    const QStringList lines = {
        "     Nr. : 1 Anna", "H  Start : 00:00.00,00  10:00.00", "H  Stopp :       41,20", "",
        ProtocolLines::RaceRunLine(2), "     Nr. : 2 Ben", "A  Start : 00:00.00,00  11:00.00",
        ProtocolLines::AbandonLine(QStringLiteral("H"), QStringLiteral("1,57")),
        // Nothing after an abandon belongs to the run any more.
        "H  Stopp :       50,00", "", "     Nr. : 2 Ben", "H  Start : 00:00.00,00  11:02.00",
        ProtocolLines::StatusLine(3, 2, RunStatus::Dns, QString()), "H  Stopp :       44,10", "",
        ProtocolLines::RaceRunLine(1), "     Nr. : 4 Cleo", "H  Start : 00:00.00,00  11:10.00"};
    const ProtocolReading reading = ReadProtocolRuns(lines);

    QStringList runs;
    for (const ProtocolRun& run : reading.runs)
        runs << describeRaceRun(run);
    EXPECT_EQ(runs,
              (QStringList{"Nr 1 run 1 stop 41,20",
                           "Nr 2 run 2 abandoned H 1,57 line 8 remark [H  Stopp :       50,00]",
                           "Nr 2 run 2 stop 44,10", "Nr 4 run 1"}));
    // A status is collected for the whole reading, not with the run it stands in. It names its own
    // start number, here 3, while the run around it belongs to number 2.
    ASSERT_EQ(reading.statuses.size(), 1U);
    EXPECT_EQ(describeStatus(reading.statuses.front()), QStringLiteral("3/2 DNS [] line 13"));
    // The race run in force after the last line, not the highest one seen: run 2 came earlier.
    EXPECT_EQ(reading.raceRunAtEnd, 1);
    EXPECT_TRUE(reading.remarks.empty());
}

TEST(RaceLinesTest, StatusLinesReadBackAsWritten) {
    struct Case {
        int number;
        int run;
        RunStatus status;
        QString reason;
        // Kept apart from reason because blanks and tabs around a reason do not survive: "
        // Frühstart\t" comes back as "Frühstart".
        QString readReason;
    };
    // A comma inside the reason must not cut it short, so "Tor 5, Tor 6" has to return whole. The
    // number with nine digits checks that long start numbers survive too.
    const Case cases[] = {
        {1, 1, RunStatus::Dns, {}, {}},
        {999999999, 2, RunStatus::Dnf, QStringLiteral("Sturz"), QStringLiteral("Sturz")},
        {12, 1, RunStatus::Dsq, QStringLiteral("Tor 5, Tor 6"), QStringLiteral("Tor 5, Tor 6")},
        {7, 2, RunStatus::Dsq, QStringLiteral("  Frühstart\t"), QStringLiteral("Frühstart")},
    };
    for (const Case& c : cases) {
        const QString line = ProtocolLines::StatusLine(c.number, c.run, c.status, c.reason);
        // The status line stands alone, which shows that it needs no run around it to be read.
        const ProtocolReading reading = ReadProtocolRuns({line});
        ASSERT_EQ(reading.statuses.size(), 1U) << line.toStdString();
        const ProtocolStatus& read = reading.statuses.front();
        EXPECT_EQ(read.startNumber, c.number);
        EXPECT_EQ(read.raceRun, c.run);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.reason, c.readReason);
        // A line read as a status must not turn up a second time as a remark.
        EXPECT_TRUE(reading.remarks.empty()) << line.toStdString();
    }
}

// A protocol from before the race lines, and lines a user may have typed that only
// look like them, read as they always did: one run of the race, nothing abandoned, no
// status, and every line the reader cannot place a remark.
TEST(RaceLinesTest, AProtocolWithoutRaceLinesReadsAsBefore) {
    // Each lookalike misses one thing: the abandon has no time, "3 Durchgang" lacks the dot, "10.
    // Durchgang" has two digits, "OK" is no status text, and "5 DNF" lacks the number and run
    // fields.
    const QStringList lines = {"Rennen am Sonntag, 2. Lauf",
                               "     Nr. : 1 A",
                               "H  Start : 00:00.00,00  10:00.00",
                               "H  Abbruch: kaputt",
                               "     3 Durchgang",
                               "     10. Durchgang",
                               "     Status : Nr. 5, 1. Durchgang, OK",
                               "     Status : 5 DNF",
                               "H  Stopp :       50,00",
                               "",
                               "     Nr. : 2 B",
                               "A  Start : 00:00.00,00  10:05.00"};
    const ProtocolReading reading = ReadProtocolRuns(lines);

    ASSERT_EQ(reading.runs.size(), 2U);
    for (const ProtocolRun& run : reading.runs) {
        EXPECT_EQ(run.raceRun, 1);
        EXPECT_FALSE(run.abandoned);
    }
    // The broken abandon line did not end the first run, so its stop was still accepted. The
    // second run has only a start and is therefore still open.
    EXPECT_TRUE(reading.runs[0].finished());
    EXPECT_FALSE(reading.runs[1].ended());
    QStringList remarks;
    for (const ProtocolRemark& remark : reading.runs[0].remarks)
        remarks << remark.text;
    EXPECT_EQ(remarks,
              (QStringList{"H  Abbruch: kaputt", "     3 Durchgang", "     10. Durchgang",
                           "     Status : Nr. 5, 1. Durchgang, OK", "     Status : 5 DNF"}));
    // The heading comes before the first number line and so belongs to the reading, not to a run.
    // Its "2. Lauf" does not change the race run either.
    ASSERT_EQ(reading.remarks.size(), 1U);
    EXPECT_EQ(reading.remarks.front().text, QStringLiteral("Rennen am Sonntag, 2. Lauf"));
    EXPECT_TRUE(reading.statuses.empty());
    EXPECT_EQ(reading.raceRunAtEnd, 1);
}

// The lines of a correction and of a lifted status name the run, the old and the new,
// and the reason on one line; they read back as written and nothing else reads as them.
TEST(RaceLinesTest, CorrectionAndLiftLinesReadBackAsWritten) {
    using namespace ProtocolLines;
    EXPECT_EQ(CorrectionLine(7, 1, QStringLiteral("45,31"), QStringLiteral("45,13"),
                             QStringLiteral("Lichtschranke zu früh")),
              QStringLiteral("     Korrektur : Nr. 7, 1. Durchgang, alt 45,31, neu 45,13, "
                             "Grund: Lichtschranke zu früh"));
    // An empty old time is written as "keine Zeit". The carriage return and the line feed each
    // become one blank, which is why two blanks follow "Zielfoto".
    EXPECT_EQ(CorrectionLine(12, 2, {}, QStringLiteral("1.02,3"),
                             QStringLiteral("Zielfoto\r\nH  Stopp : 1,00")),
              QStringLiteral("     Korrektur : Nr. 12, 2. Durchgang, alt keine Zeit, neu 1.02,3, "
                             "Grund: Zielfoto  H  Stopp : 1,00"));
    EXPECT_EQ(StatusLiftedLine(3, 2, RunStatus::Dsq, QStringLiteral("Protest, angenommen")),
              QStringLiteral("     Status aufgehoben : Nr. 3, 2. Durchgang, DSQ, Grund: Protest, "
                             "angenommen"));

    // Times and reason contain commas themselves, so the reader has to tell the comma in "59,9"
    // from the ones that separate the fields.
    const auto correction =
        ReadCorrectionLine(CorrectionLine(999999999, 2, QStringLiteral("1:02.03"),
                                          QStringLiteral("59,9"), QStringLiteral("Tor 5, Tor 6")));
    ASSERT_TRUE(correction);
    EXPECT_EQ(correction->startNumber, 999999999);
    EXPECT_EQ(correction->raceRun, 2);
    EXPECT_EQ(correction->oldTime, (ProtocolTime{"1:02.03", 3723000, 0}));
    EXPECT_EQ(correction->newTime, (ProtocolTime{"59,9", 59900, 1}));
    EXPECT_EQ(correction->reason, QStringLiteral("Tor 5, Tor 6"));
    // "keine Zeit" reads back as no old time at all, not as a time of 0. The new time "50" has no
    // fraction and gives 50000 ms.
    const auto untimed = ReadCorrectionLine(CorrectionLine(1, 1, {}, QStringLiteral("50"), {}));
    ASSERT_TRUE(untimed);
    EXPECT_EQ(untimed->oldTime, std::nullopt);
    EXPECT_EQ(untimed->newTime.milliseconds, 50000);

    const auto lift = ReadStatusLiftedLine(StatusLiftedLine(4, 1, RunStatus::Dns, {}));
    ASSERT_TRUE(lift);
    EXPECT_EQ(lift->startNumber, 4);
    EXPECT_EQ(lift->status, RunStatus::Dns);
    EXPECT_TRUE(lift->reason.isEmpty());

    // Every line goes through both readers. The word "Korrektur" as a reason or at the start of a
    // sentence is not enough, and one bad character in a time ("45,1x") or an unknown status
    // ("OK") rejects the whole line.
    for (const QString& line :
         {StatusLine(3, 1, RunStatus::Dsq, QStringLiteral("Korrektur")),
          StopLine(Mark(false), QStringLiteral("45,13")),
          QStringLiteral("Korrektur der Zeit von Nr. 7 folgt"),
          QStringLiteral("     Korrektur : Nr. 7, 1. Durchgang, alt 45,31, "
                         "neu 45,1x"),
          QStringLiteral("     Status aufgehoben : Nr. 7, 1. Durchgang, OK")}) {
        EXPECT_FALSE(ReadCorrectionLine(line)) << line.toStdString();
        EXPECT_FALSE(ReadStatusLiftedLine(line)) << line.toStdString();
    }
}

// Outside a race the lines change nothing: the plain reading keeps them as remarks of
// the run they stand in, and a run still going ends with its own stop line after them.
TEST(RaceLinesTest, ThePlainReadingKeepsCorrectionsAsRemarks) {
    using namespace ProtocolLines;
    const QString correction =
        CorrectionLine(7, 1, QStringLiteral("45,31"), QStringLiteral("45,13"), QStringLiteral("x"));
    const QString lift = StatusLiftedLine(3, 1, RunStatus::Dsq, QStringLiteral("y"));
    // The first correction precedes the number line and becomes a remark of the reading. The lift
    // and the second correction fall between start and stop and become remarks of the run, in that
    // order.
    const ProtocolReading reading =
        ReadProtocolRuns({correction, NumberLine(7, QStringLiteral("Berg")),
                          StartLine(Mark(false), TimeOfDay(QTime(10, 0))), lift, correction,
                          StopLine(Mark(false), QStringLiteral("45,31"))});
    ASSERT_EQ(reading.runs.size(), 1U);
    // The run keeps the 45,31 of its stop line; the 45,13 from the correction is not applied.
    EXPECT_EQ(
        describeRaceRun(reading.runs.front()),
        QStringLiteral("Nr 7 run 1 stop 45,31 remark [%1] remark [%2]").arg(lift, correction));
    ASSERT_EQ(reading.remarks.size(), 1U);
    EXPECT_EQ(reading.remarks.front().text, correction);
    // A lifted status must not be mistaken for a status being set.
    EXPECT_TRUE(reading.statuses.empty());
}

} // namespace
