// A race timed in the window: every line goes into the race file's record before the
// pane takes it, a hand edit of the pane changes nothing in the race's results, and the
// race file copied alone gives the same results through `--results`.
#include "app/RaceResultsCommand.h"
#include "app/TimedRaceWindow.h"
#include "features/race/RaceFeature.h"
#include "protocol/ProtocolFeed.h"
#include "race/OpenRace.h"
#include "race/RaceFileSession.h"
#include "race/output/RaceResultsText.h"
#include "race/ranking/RaceRankingJob.h"
#include "support/IndependentReader.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Times runs through the window and checks that the race's ranking comes from its timing record
// and not from the text in the protocol pane. The tests call timeRun with a start number and a
// duration, then read the outcome back from the open session, from the race file with outside
// tools, or through PrintRaceResults. windowResults ranks the open session in the calling thread
// and is the reference for the edited pane and for the copied file. It dereferences the session,
// so a race has to be open when it is called.
class RaceRecordWindowTest : public TimedRaceWindow {
protected:
    // The race's results as the results window ranks them, as CSV.
    QByteArray windowResults() const {
        const RaceSession& race = *window->race().session();
        return RaceResultsCsv(BuildRaceResultsSheet(
            RaceRankingJob(race.race(), race.startList(), race.timingRecord())()));
    }
};

TEST_F(RaceRecordWindowTest, EveryLineIsInTheRaceFileBeforeThePaneHasIt) {
    int linesWritten = 0;
    int linesInTheRecordFirst = 0;
    // The check runs inside the signal: the record's newest entry must already be the line being
    // announced, so a line recorded after the pane was told would not be counted.
    QObject::connect(&window->feed(), &ProtocolFeed::lineWritten, [&](const QString& line) {
        ++linesWritten;
        const RaceSession* race = window->race().session();
        if (race && !race->timingRecord().empty() && race->timingRecord().back().line == line)
            ++linesInTheRecordFirst;
    });
    timeRun(7, 59'870);
    timeRun(3, 61'050);
    // At least three lines per run (number, start, stop); without this bound the next comparison
    // would also pass at 0 == 0.
    EXPECT_GE(linesWritten, 6);
    EXPECT_EQ(linesInTheRecordFirst, linesWritten);
    // The ticks add up across the runs: 1000000 + 59870 = 1059870 for the first stop, and 61050
    // more gives 1120920 for the second.
    EXPECT_EQ(RunIndependentReader(QStringLiteral("sqlite3"),
                                   {QStringLiteral("-readonly"), racePath(),
                                    QStringLiteral("SELECT kind, start_number, time_text, tick_ms "
                                                   "FROM timing_event WHERE kind = 'stop'")})
                  .trimmed(),
              QStringLiteral("stop|7|59,87|1059870\nstop|3|1.01,05|1120920"));
    EXPECT_TRUE(window->feature<RaceFeature>()->recordStatusLine()->isHidden());
}

TEST_F(RaceRecordWindowTest, AHandEditOfThePaneChangesNoResultOfTheRace) {
    timeRun(7, 59'870);
    timeRun(3, 61'050);
    const QByteArray before = windowResults();
    // Makes sure the time to be edited is in the results, so that two sheets without it cannot
    // compare equal.
    ASSERT_TRUE(before.contains("59,87"));
    QPlainTextEdit& pane = *window->ui().Memo1;
    pane.setPlainText(pane.toPlainText().replace(QStringLiteral("59,87"), QStringLiteral("49,87")));
    // The edit is parsed and pending events are delivered first; comparing at once could pass
    // before the edit had a chance to act.
    window->feed().waitUntilParsed();
    QCoreApplication::processEvents();
    EXPECT_EQ(windowResults(), before);
}

// The race file copied alone to another folder, as the organiser's PC gets it: the same
// results as the window's, as CSV and as JSON (read by Python's json module).
TEST_F(RaceRecordWindowTest, TheRaceFileCopiedAloneGivesTheSameResults) {
    timeRun(7, 59'870);
    timeRun(3, 61'050);
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath(QStringLiteral("kopie.kronalt"));
    // Copied while the window still has the race open, so the single file must already hold both
    // runs.
    ASSERT_TRUE(QFile::copy(racePath(), copy));

    const ResultsOutcome csv = PrintRaceResults(copy, QStringLiteral("csv"));
    EXPECT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    EXPECT_EQ(csv.out, windowResults());

    const ResultsOutcome json = PrintRaceResults(copy, QStringLiteral("json"));
    ASSERT_EQ(json.exitCode, 0);
    const QString jsonPath = elsewhere.filePath(QStringLiteral("ergebnisse.json"));
    QFile file(jsonPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(json.out);
    file.close();
    // Number 7 leads and has no gap, which Python prints as None; number 3 is 61,05 - 59,87 = 1,18
    // behind.
    EXPECT_EQ(RunIndependentReader(
                  QStringLiteral("python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import json, sys\n"
                                  "for c in json.load(open(sys.argv[1], encoding='utf-8'))"
                                  "['categories']:\n"
                                  "    for e in c['entries']:\n"
                                  "        print(c['name'], e['rank'], e['startNumber'], "
                                  "e.get('total'), e.get('behind'))"),
                   jsonPath})
                  .trimmed(),
              QStringLiteral("Damen 1 7 59,87 None\nDamen 2 3 1.01,05 +1,18"));
}

TEST_F(RaceRecordWindowTest, ResultsOfAFileThatIsNoRaceFileEndWithAReason) {
    const QString other = dir.filePath(QStringLiteral("brief.txt"));
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Liebe Grüße");
    file.close();
    // Two separate refusals: a text file with a valid format, and a real race file with the format
    // xml.
    for (const auto& [path, format] :
         {std::pair{other, QStringLiteral("csv")}, std::pair{racePath(), QStringLiteral("xml")}}) {
        const ResultsOutcome outcome = PrintRaceResults(path, format);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_TRUE(outcome.out.isEmpty());
        EXPECT_FALSE(outcome.err.isEmpty());
    }
}

} // namespace
