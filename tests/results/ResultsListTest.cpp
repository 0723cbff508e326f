/*
 * Follows protocol lines through the whole results path: they are read into runs, the runs are
 * ranked in a chosen order, the ranking is turned into a table of texts, and a table is written as
 * CSV. A ranking entry refers to its run by index, so it only makes sense together with the
 * reading it came from. The helpers reduce a ranking to pairs of rank and start number, which lets
 * a test state order and ranks in one line. The CSV test fills its table by hand and so doesn't
 * depend on the earlier steps.
 */
#include "results/ResultsList.h"

#include "results/ResultsCsv.h"

#include <gtest/gtest.h>

namespace {

// Runs as the run commands write them; a run without `stop` has no stop line.
QStringList protocolOf(const std::vector<std::tuple<int, QString, QString>>& runs) {
    QStringList lines;
    for (const auto& [number, name, stop] : runs) {
        lines << QStringLiteral("     Nr. : %1 %2").arg(number).arg(name)
              << QStringLiteral("H  Start : 00:00.00,00  10:00.00");
        if (!stop.isEmpty())
            lines << QStringLiteral("H  Stopp :%1").arg(stop, 12);
        lines << QString();
    }
    return lines;
}

// Shows a time exactly as the protocol wrote it, so the expected cells can be compared with the
// input text.
QString shown(const ProtocolTime& time) {
    return time.text;
}

std::vector<std::pair<int, int>> ranksAndNumbers(const QStringList& lines, ResultsOrder order) {
    const ProtocolReading reading = ReadProtocolRuns(lines);
    std::vector<std::pair<int, int>> result;
    // `entry.run` is an index into `reading.runs`, not a start number. Rank 0 stands for a run
    // without a time, and -1 would stand for a run without a number.
    for (const RankedRun& entry : RankRuns(reading.runs, order))
        result.emplace_back(entry.rank, reading.runs[entry.run].number.value_or(-1));
    return result;
}

// Neither sorted by number nor by time, so a ranking that kept the protocol's order would fail. In
// milliseconds: run 2 has 59990, runs 5 and 7 have 65430, run 1 has 65470 and run 9 has none.
const QStringList race = protocolOf({{7, "Cara", "1.05,43"},
                                     {2, "Bert", "59,99"},
                                     {9, "Dora", ""},
                                     {5, "Emil", "1.05,43"},
                                     {1, "Anna", "1.05,47"}});

TEST(RankRunsTest, EqualTimesShareARankAndTheNextSkipsThePlaces) {
    // Two runs share rank 2, so the next one gets 4, not 3. Run 5 stands before 7 because a tie is
    // ordered by number.
    EXPECT_EQ(ranksAndNumbers(race, ResultsOrder::ByTime),
              (std::vector<std::pair<int, int>>{{1, 2}, {2, 5}, {2, 7}, {4, 1}, {0, 9}}));
    EXPECT_EQ(ranksAndNumbers(race, ResultsOrder::ByNumber),
              (std::vector<std::pair<int, int>>{{4, 1}, {1, 2}, {2, 5}, {2, 7}, {0, 9}}));
}

// A race timed partly in hundredths and partly, after the resolution was changed, in
// tenths: each run ranks by the time it was timed with.
TEST(RankRunsTest, EachRunRanksByTheDigitsItWasTimedWith) {
    const QStringList mixed = protocolOf({{7, "Cara", "1.05,43"},
                                          {5, "Emil", "1.05,47"},
                                          {3, "Gert", "1.05,4"},
                                          {4, "Hans", "1.05"},
                                          {6, "Ida", "1.05,40"}});
    // 1.05,4 and 1.05,40 are both 65400 ms and tie at rank 2 despite their different digits. 1.05
    // counts as 65000 ms and leads; 1.05,43 and 1.05,47 stay apart at ranks 4 and 5.
    EXPECT_EQ(ranksAndNumbers(mixed, ResultsOrder::ByTime),
              (std::vector<std::pair<int, int>>{{1, 4}, {2, 3}, {2, 6}, {4, 7}, {5, 5}}));
    const ProtocolReading reading = ReadProtocolRuns(mixed);
    const ResultsTable table =
        BuildResultsTable(reading.runs, RankRuns(reading.runs, ResultsOrder::ByNumber), 0, shown);
    QStringList times;
    for (const ResultsTable::Row& row : table.rows)
        times.append(row.cells.at(ResultsTable::timeColumn));
    // Listed by number, 3 to 7. Each time keeps its own digits; none is padded or cut to match the
    // others.
    EXPECT_EQ(times, QStringList({"1.05,4", "1.05", "1.05,47", "1.05,40", "1.05,43"}));
}

// A click on any heading orders by its column, a second click the other way; whatever
// has no value there comes last either way, and the ranks stay the ranks by time.
TEST(RankRunsTest, OrdersByAnyColumnEitherWay) {
    // The gaps are deliberate test data: run 5 has no name and no split, run 9 has no stop and one
    // line that is no protocol line, and no run has a second split.
    const QStringList lines = {"     Nr. : 7 Cara",
                               "H  Start : 00:00.00,00  10:00.00",
                               "H  Split :       20,00   1.    0,00",
                               "H  Stopp :     1.05,43   2.   45,43",
                               "",
                               "     Nr. : 2 bert",
                               "H  Start : 00:00.00,00  10:02.00",
                               "H  Split :       30,00   1.    0,00",
                               "H  Stopp :       59,99   2.   29,99",
                               "",
                               "     Nr. : 9 Ärmel",
                               "H  Start : 00:00.00,00  10:04.00",
                               "Kaffeepause",
                               "",
                               "     Nr. : 5",
                               "H  Start : 00:00.00,00  10:06.00",
                               "H  Stopp :     1.10,00",
                               "",
                               "     Nr. : 1 Anna",
                               "H  Start : 00:00.00,00  10:08.00",
                               "H  Split :       10,00   1.    0,00",
                               "H  Stopp :     1.05,47   2.   55,47",
                               ""};
    const ProtocolReading reading = ReadProtocolRuns(lines);
    // Ranks the one reading again for each order, so differences between the cases come from the
    // order alone.
    const auto numbers = [&reading](ResultsOrder order) {
        std::vector<std::pair<int, int>> result;
        for (const RankedRun& entry : RankRuns(reading.runs, order))
            result.emplace_back(entry.rank, reading.runs[entry.run].number.value_or(-1));
        return result;
    };
    using Ranks = std::vector<std::pair<int, int>>;
    const Ranks byTime{{1, 2}, {2, 7}, {3, 1}, {4, 5}, {0, 9}};
    EXPECT_EQ(numbers(ResultsOrder::ByTime), byTime);
    // An order is a column, a split index counted from 0, and whether it descends. Runs with no
    // value in the column follow the others by time: for the first split, 5 and then 9 stand last
    // in both directions. As nobody has a second split, index 1 leaves the plain order by time.
    // Run 9 does have a number, so it comes first when numbers descend, still with rank 0.
    const struct {
        ResultsOrder order;
        Ranks expected;
    } cases[] = {
        {{ResultsColumn::Time}, byTime},
        {{ResultsColumn::Behind}, byTime},
        {{ResultsColumn::Rank, 0, true}, {{4, 5}, {3, 1}, {2, 7}, {1, 2}, {0, 9}}},
        {{ResultsColumn::Number, 0, true}, {{0, 9}, {2, 7}, {4, 5}, {1, 2}, {3, 1}}},
        // German order, whatever the capitals: Anna, Ärmel, bert, Cara; no name last.
        {{ResultsColumn::Name}, {{3, 1}, {0, 9}, {1, 2}, {2, 7}, {4, 5}}},
        {{ResultsColumn::Name, 0, true}, {{2, 7}, {1, 2}, {0, 9}, {3, 1}, {4, 5}}},
        {{ResultsColumn::Split, 0}, {{3, 1}, {2, 7}, {1, 2}, {4, 5}, {0, 9}}},
        {{ResultsColumn::Split, 0, true}, {{1, 2}, {2, 7}, {3, 1}, {4, 5}, {0, 9}}},
        {{ResultsColumn::Split, 1}, byTime},
        {{ResultsColumn::Note}, {{0, 9}, {1, 2}, {2, 7}, {3, 1}, {4, 5}}},
    };
    // The message names column, split and direction, since the loop would otherwise not tell which
    // case failed.
    for (const auto& c : cases)
        EXPECT_EQ(numbers(c.order), c.expected) << static_cast<int>(c.order.column) << " "
                                                << c.order.split << " " << c.order.descending;
}

TEST(ResultsTableTest, HoldsRankNumberNameTimeSplitsAndANote) {
    // The name ends in a blank that must not reach the table, and the last run has no empty line
    // after it but must still be read.
    const QStringList lines = {"     Nr. : 4 Anna Maria ",
                               "H  Start : 00:00.00,00  10:00.00",
                               "H  Split :       10,00   1.    0,00",
                               "H  Split :       20,00   2.   10,00",
                               "H  Stopp :       30,00   3.   10,00",
                               "",
                               "     Nr. : 5 Ben",
                               "Kaffeepause",
                               "H  Start : 00:00.00,00  10:05.00"};
    const ProtocolReading reading = ReadProtocolRuns(lines);
    // The 3 is the split limit: Anna Maria, with two splits, gets the note, while Ben, with none,
    // does not.
    const ResultsTable table =
        BuildResultsTable(reading.runs, RankRuns(reading.runs, ResultsOrder::ByTime), 3, shown);

    // There are as many split columns as the run with the most splits needs, here two. Ben's cells
    // there stay empty, so every row is as long as the headings.
    EXPECT_EQ(table.headings, QStringList({"Rang", "Nr.", "Name", "Zeit", "Rückstand", "Split 1",
                                           "Split 2", "Hinweis"}));
    // Stops the test here if a row is missing, because the lines below index both rows.
    ASSERT_EQ(table.rows.size(), 2U);
    EXPECT_EQ(table.rows[0].cells,
              QStringList({"1.", "4", "Anna Maria", "30,00", "", "10,00", "20,00", "Split-Limit"}));
    // Several remarks are joined by a comma in one cell. The stray line counts as unreadable but
    // doesn't cost the run its name or number.
    EXPECT_EQ(table.rows[1].cells,
              QStringList({"", "5", "Ben", "", "", "", "", "ohne Stopp, 1 unlesbare Zeile"}));
    EXPECT_FALSE(table.rows[1].finished);
}

// The time behind the leader, with the digits both were timed with: nothing for whoever
// shares the first place or has no time.
TEST(ResultsTableTest, TimeBehindTheLeader) {
    const auto behind = [](const QStringList& lines) {
        const ProtocolReading reading = ReadProtocolRuns(lines);
        const ResultsTable table = BuildResultsTable(
            reading.runs, RankRuns(reading.runs, ResultsOrder::ByTime), 0,
            [](const ProtocolTime& time) {
                // Exposes the milliseconds and digits handed to the formatter. It writes no plus
                // sign, so the one in the expected cells is put there by the table.
                return QStringLiteral("%1/%2").arg(time.milliseconds).arg(time.fractionDigits);
            });
        QStringList cells;
        for (const ResultsTable::Row& row : table.rows)
            cells << row.cells[ResultsTable::behindColumn];
        return cells;
    };
    // 59,99 (2), 1.05,43 (5 and 7), 1.05,47 (1), no stop (9)
    EXPECT_EQ(behind(race), QStringList({"", "+5440/2", "+5440/2", "+5480/2", ""}));
    // A leader timed in tenths: the others are behind in tenths too.
    EXPECT_EQ(
        behind(protocolOf({{3, "Gert", "59,9"}, {7, "Cara", "1.05,47"}, {4, "Hans", "1.05"}})),
        QStringList({"", "+5000/0", "+5500/1"}));
}

TEST(ResultsCsvTest, GermanAndPlainStylesQuoteAndNeutraliseFormulas) {
    ResultsTable table;
    table.headings = {"Rang", "Nr.", "Name", "Zeit", "Rückstand", "Hinweis"};
    // Holds a quote, a semicolon and a leading equals sign. The row's last field, the time behind,
    // is left out and so stays empty, as for a leader.
    table.rows.push_back({{"1.", "7", "=HYPERLINK(\"x\")", "1.05,43", "", "a;b"},
                          ProtocolTime{"1.05,43", 65'430, 2},
                          true});
    table.rows.push_back({{"2.", "3", "+Ö", "1.06,43", "+1,00", ""},
                          ProtocolTime{"1.06,43", 66'430, 2},
                          true,
                          ProtocolTime{"1,00", 1'000, 2}});
    // Without a time both seconds columns must stay empty rather than show a zero.
    table.rows.push_back({{"", "8", "-Ö €", "", "", "Zeile\numbruch"}, std::nullopt, false});

    // The literal is split after \xBC because the c that follows is a hex digit and would be taken
    // into the escape. Texts that begin with =, + or - get an apostrophe, which makes a
    // spreadsheet take them as text. The seconds columns come from the stored times, so 65430 ms
    // becomes 65,43 and the gap loses its plus sign.
    EXPECT_EQ(ResultsCsv(table, CsvStyle::German),
              QByteArray("\xEF\xBB\xBF"
                         "Rang;Nr.;Name;Zeit;Zeit (s);R\xC3\xBC"
                         "ckstand (s);Hinweis\r\n"
                         "1.;7;\"'=HYPERLINK(\"\"x\"\")\";1.05,43;65,43;;\"a;b\"\r\n"
                         "2.;3;'+\xC3\x96;1.06,43;66,43;1,00;\r\n"
                         ";8;'-\xC3\x96 \xE2\x82\xAC;;;;\"Zeile\numbruch\"\r\n"));
    // Quoting follows the separator: with commas 1.05,43 needs quotes and a;b no longer does. This
    // style has no byte order mark and writes seconds with a point.
    EXPECT_EQ(ResultsCsv(table, CsvStyle::Plain),
              QByteArray("Rang,Nr.,Name,Zeit,Zeit (s),R\xC3\xBC"
                         "ckstand (s),Hinweis\r\n"
                         "1.,7,\"'=HYPERLINK(\"\"x\"\")\",\"1.05,43\",65.43,,a;b\r\n"
                         "2.,3,'+\xC3\x96,\"1.06,43\",66.43,1.00,\r\n"
                         ",8,'-\xC3\x96 \xE2\x82\xAC,,,,\"Zeile\numbruch\"\r\n"));
}

} // namespace
