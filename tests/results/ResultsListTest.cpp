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

QString shown(const ProtocolTime& time) {
    return time.text;
}

std::vector<std::pair<int, int>> ranksAndNumbers(const QStringList& lines, ResultsOrder order) {
    const ProtocolReading reading = ReadProtocolRuns(lines);
    std::vector<std::pair<int, int>> result;
    for (const RankedRun& entry : RankRuns(reading.runs, order))
        result.emplace_back(entry.rank, reading.runs[entry.run].number.value_or(-1));
    return result;
}

const QStringList race = protocolOf({{7, "Cara", "1.05,43"},
                                     {2, "Bert", "59,99"},
                                     {9, "Dora", ""},
                                     {5, "Emil", "1.05,43"},
                                     {1, "Anna", "1.05,47"}});

TEST(RankRunsTest, EqualTimesShareARankAndTheNextSkipsThePlaces) {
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
    EXPECT_EQ(ranksAndNumbers(mixed, ResultsOrder::ByTime),
              (std::vector<std::pair<int, int>>{{1, 4}, {2, 3}, {2, 6}, {4, 7}, {5, 5}}));
    const ProtocolReading reading = ReadProtocolRuns(mixed);
    const ResultsTable table =
        BuildResultsTable(reading.runs, RankRuns(reading.runs, ResultsOrder::ByNumber), 0, shown);
    QStringList times;
    for (const ResultsTable::Row& row : table.rows)
        times.append(row.cells.at(ResultsTable::timeColumn));
    EXPECT_EQ(times, QStringList({"1.05,4", "1.05", "1.05,47", "1.05,40", "1.05,43"}));
}

TEST(ResultsTableTest, HoldsRankNumberNameTimeSplitsAndANote) {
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
    const ResultsTable table =
        BuildResultsTable(reading.runs, RankRuns(reading.runs, ResultsOrder::ByTime), 3, shown);

    EXPECT_EQ(table.headings,
              QStringList({"Rang", "Nr.", "Name", "Zeit", "Split 1", "Split 2", "Hinweis"}));
    ASSERT_EQ(table.rows.size(), 2U);
    EXPECT_EQ(table.rows[0].cells,
              QStringList({"1.", "4", "Anna Maria", "30,00", "10,00", "20,00", "Split-Limit"}));
    EXPECT_EQ(table.rows[1].cells,
              QStringList({"", "5", "Ben", "", "", "", "ohne Stopp, 1 unlesbare Zeile"}));
    EXPECT_FALSE(table.rows[1].finished);
}

TEST(ResultsCsvTest, GermanAndPlainStylesQuoteAndNeutraliseFormulas) {
    ResultsTable table;
    table.headings = {"Rang", "Nr.", "Name", "Zeit", "Hinweis"};
    table.rows.push_back({{"1.", "7", "=HYPERLINK(\"x\")", "1.05,43", "a;b"},
                          ProtocolTime{"1.05,43", 65'430, 2},
                          true});
    table.rows.push_back({{"", "8", "-Ö €", "", "Zeile\numbruch"}, std::nullopt, false});

    EXPECT_EQ(ResultsCsv(table, CsvStyle::German),
              QByteArray("\xEF\xBB\xBF"
                         "Rang;Nr.;Name;Zeit;Zeit (s);Hinweis\r\n"
                         "1.;7;\"'=HYPERLINK(\"\"x\"\")\";1.05,43;65,43;\"a;b\"\r\n"
                         ";8;'-\xC3\x96 \xE2\x82\xAC;;;\"Zeile\numbruch\"\r\n"));
    EXPECT_EQ(ResultsCsv(table, CsvStyle::Plain),
              QByteArray("Rang,Nr.,Name,Zeit,Zeit (s),Hinweis\r\n"
                         "1.,7,\"'=HYPERLINK(\"\"x\"\")\",\"1.05,43\",65.43,a;b\r\n"
                         ",8,'-\xC3\x96 \xE2\x82\xAC,,,\"Zeile\numbruch\"\r\n"));
}

} // namespace
