// The results list's files end to end: a race of 60 runs timed with the run model,
// ranked, written as PDF and read back by poppler's pdftotext and pdfinfo, written as
// CSV and read back by Python's csv module.
#include "protocol/format/TimeText.h"
#include "results/ResultsPrint.h"
#include "settings/Settings.h"
#include "support/IndependentReader.h"
#include "support/RankedResults.h"
#include "support/WithoutPrivileges.h"
#include "timing/RunModel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPrinter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Two digits are hundredths of a second, which is why the expectations below cut the last digit
// off the milliseconds.
constexpr int resolution = 2;
// 60 shares no factor with 37 or 17, the multipliers in timedRuns. Another count that does would
// make start numbers or times repeat.
constexpr int runCount = 60;
const QString heading = QStringLiteral("Stadtlauf Kronberg – 16.12.2026");
// Shared by nameOf and the CSV test, which has to find this row again.
const QString formulaName = QStringLiteral("=1+2");

struct TimedRun {
    int number;
    QString name;
    std::int32_t time; // ms, as the tick counter gives it
};

// The first three names are the awkward ones: one too long for its column, one that looks like a
// formula, and one with a semicolon, quotes and a comma, which needs quoting with either CSV
// delimiter. The rest are plain.
QString nameOf(int run) {
    switch (run) {
    case 0:
        return QStringLiteral("Anna-Lena Müller-Lüdenscheidt von Hohenzollern-Sigmaringen");
    case 1:
        return formulaName;
    case 2:
        return QStringLiteral("Meier; \"Mo\", Jörg");
    default:
        return QStringLiteral("Läufer %1").arg(run);
    }
}

// Start numbers and times in an order of their own, so that neither the protocol's
// order nor the numbers give the ranking away; no two times are equal in hundredths.
std::vector<TimedRun> timedRuns() {
    std::vector<TimedRun> runs;
    // Run 0 gets number 101 and 600,000 ms and leads the ranking; run 1 gets number 138 and
    // 600,000 + 17 * 1,234 + 1 = 620,979 ms. Times lie at least 1,228 ms apart, as run % 7 adds at
    // most 6, but it gives them a last digit that has to be cut off.
    for (int run = 0; run < runCount; ++run)
        runs.push_back({101 + (run * 37) % runCount, nameOf(run),
                        600'000 + ((run * 17) % runCount) * 1'234 + run % 7});
    return runs;
}

// Splits fall at a quarter, a half and three quarters of the time, rounded down: 620,979 ms gives
// 155,244, 310,489 and 465,734. The product stays far inside 32 bits for the times used here.
std::int32_t splitAt(std::int32_t time, int split) {
    return time * split / 4;
}

// The protocol as the run commands write it: three splits and a stop for every run.
QStringList protocolOf(const std::vector<TimedRun>& runs) {
    Settings settings;
    settings.Acc = resolution;
    RunModel model(settings);
    QStringList lines;
    std::uint32_t start = 4'294'000'000U; // the tick counter wraps during the race
    for (std::size_t run = 0; run < runs.size(); ++run) {
        const QTime timeOfDay = QTime(10, 0).addSecs(static_cast<int>(run) * 60);
        // The last value says whether the protocol so far ends in a line with text. It is worked
        // out before this run adds its own lines, and is false for the first run.
        lines += model.start(start, RunEntry{runs[run].number, runs[run].name, timeOfDay,
                                             !lines.isEmpty() && !lines.last().isEmpty()});
        // The model is given readings of the tick counter, not durations, so the start is added to
        // each split and to the stop.
        for (int split = 1; split <= 3; ++split)
            lines +=
                model.split(start + static_cast<std::uint32_t>(splitAt(runs[run].time, split)));
        lines += model.stop(start + static_cast<std::uint32_t>(runs[run].time));
        lines += model.reset();
        // Unsigned addition wraps at 2^32: the first run starts at 4,294,000,000 and the second at
        // 32,704. The step is longer than the slowest run, which stays below 673,000 ms, so a run
        // has stopped before the next one starts.
        start += 1'000'000;
    }
    return lines;
}

// Cuts to hundredths instead of rounding: 620,979 ms is shown as 620,970.
QString timeText(std::int32_t milliseconds) {
    return TimeToText(milliseconds - milliseconds % 10, resolution);
}

class ResultsFilesTest : public ::testing::Test {
protected:
    QString pathOf(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // Has to stay above the table: members are initialised in the order of declaration, and the
    // table is computed from these runs.
    const std::vector<TimedRun> runs = timedRuns();
    const ResultsTable table = RankedResultsTable(protocolOf(runs));
    QTemporaryDir folder;
};

TEST_F(ResultsFilesTest, ThePdfListsTheRunsByRankOnNumberedPages) {
    const QString path = pathOf(QStringLiteral("Ergebnisliste.pdf"));
    ASSERT_EQ(WriteResultsPdf(path, table, heading), std::nullopt);

    const QString info = RunIndependentReader(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("^Title: +") + QRegularExpression::escape(heading) + '$',
                           QRegularExpression::MultilineOption)))
        << info.toStdString();
    // "-layout" keeps the columns of a row side by side on one line, which the row checks below
    // rely on; "-" sends the text to standard output.
    const QString text = RunIndependentReader(QStringLiteral("pdftotext"), {"-layout", path, "-"});
    QStringList pages = text.split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so the split leaves an empty piece behind the
    // last page. Kept, it would make the page count one too high.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    const auto pageCount = pages.size();
    ASSERT_GE(pageCount, 2) << "60 runs fill more than one page\n" << text.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +%1\n").arg(pageCount))))
        << info.toStdString();

    const QRegularExpression columnHeadings(
        QStringLiteral(R"(Rang +Nr\. +Name +Zeit +Rückstand +)"
                       R"(Split 1 +Split 2 +Split 3 +Hinweis)"));
    for (qsizetype page = 0; page < pageCount; ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        EXPECT_TRUE(pages[page].contains(heading));
        EXPECT_TRUE(pages[page].contains(columnHeadings));
        EXPECT_TRUE(
            pages[page].contains(QStringLiteral("Seite %1 von %2").arg(page + 1).arg(pageCount)));
    }

    // A long name stands whole, on a second line of its row where the column is too
    // narrow for it; nothing is elided.
    EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();
    // Compared word by word, since the name may run over two lines. A word broken in the middle
    // would still fail.
    const QStringList printedWords = text.split(QRegularExpression(QStringLiteral("\\s+")));
    for (const QString& word : nameOf(0).split(QLatin1Char(' ')))
        EXPECT_TRUE(printedWords.contains(word)) << word.toStdString();

    // The rows as the reader sees them: rank and number first, then the name, the
    // time, the time behind the leader and the splits.
    std::vector<TimedRun> byTime = runs;
    std::stable_sort(byTime.begin(), byTime.end(),
                     [](const TimedRun& a, const TimedRun& b) { return a.time < b.time; });
    // A rank with its dot and then a start number mark the first line of a row; headings, page
    // numbers and the second line of a long name do not match.
    const QRegularExpression rowStart(QStringLiteral(R"(^ *(\d+)\. +(\d+) )"));
    int rank = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = rowStart.match(line);
        if (!match.hasMatch())
            continue;
        // Stops the test before a surplus row could index past the end of byTime.
        ASSERT_LT(rank, runCount) << line.toStdString();
        const TimedRun& expected = byTime[static_cast<std::size_t>(rank)];
        // Raised after the lookup: byTime counts from 0, the printed ranks from 1.
        ++rank;
        SCOPED_TRACE(line.toStdString());
        EXPECT_EQ(match.captured(1).toInt(), rank);
        EXPECT_EQ(match.captured(2).toInt(), expected.number);
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QStringList times = {timeText(expected.time)};
        // The leader has no time behind. For the others both times are cut to hundredths before
        // subtracting, so that the gap fits the printed times: the second has 601,238 ms and gets
        // 601,230 - 600,000 = 1,230 ms.
        if (rank > 1)
            times.append(QLatin1Char('+') +
                         timeText(expected.time - expected.time % 10 -
                                  (byTime.front().time - byTime.front().time % 10)));
        for (int split = 1; split <= 3; ++split)
            times.append(timeText(splitAt(expected.time, split)));
        for (const QString& time : times)
            EXPECT_TRUE(words.contains(time)) << time.toStdString();
        // The loop above finds the times anywhere in the line; this adds that the total stands
        // left of the third split.
        EXPECT_LT(line.indexOf(times[0]), line.indexOf(times.back())) << "time before the splits";
    }
    // Without this, a list with rows missing at the end, or with none at all, would pass the loop.
    EXPECT_EQ(rank, runCount);
}

// The printer paints the same pages as the PDF file, whatever its resolution: the
// layout is measured on the device, never in fixed pixels.
TEST_F(ResultsFilesTest, APrinterGetsTheSamePagesAtAnyResolution) {
    const QString pdfPath = pathOf(QStringLiteral("Datei.pdf"));
    ASSERT_EQ(WriteResultsPdf(pdfPath, table, heading), std::nullopt);
    // Reduces each page to its words with single spaces between them. The width of the gaps may
    // differ with the resolution, while the words, their order and the page they stand on may not.
    const auto pagesOf = [](const QString& path) {
        const QString text =
            RunIndependentReader(QStringLiteral("pdftotext"), {"-layout", path, "-"});
        QStringList pages;
        for (const QString& page : text.split(QLatin1Char('\f'), Qt::SkipEmptyParts)) {
            QStringList words =
                page.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            pages.append(words.join(QLatin1Char(' ')));
        }
        return pages;
    };
    const QStringList expected = pagesOf(pdfPath);
    // Two empty results would compare equal below and prove nothing.
    ASSERT_FALSE(expected.isEmpty());

    for (const QPrinter::PrinterMode mode :
         {QPrinter::ScreenResolution, QPrinter::HighResolution}) {
        QPrinter printer(mode);
        SCOPED_TRACE(printer.resolution());
        // The resolution is part of the name, so the two modes write separate files.
        const QString path = pathOf(QStringLiteral("Drucker-%1.pdf").arg(printer.resolution()));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        PaintResults(printer, table, heading);
        // Inside a page there are just single spaces, so a blank line marks a page break, and a
        // row that moved to another page shows up as a difference.
        EXPECT_EQ(pagesOf(path).join("\n\n").toStdString(), expected.join("\n\n").toStdString());
    }
}

// More splits than fit beside the name wrap onto lines of their own; none is lost.
TEST_F(ResultsFilesTest, SplitsBeyondThePageWidthWrapAndAllArePrinted) {
    // Built by hand, because the runs timed above have three splits each. The second run has
    // neither rank nor time, but a note and splits like the first.
    ResultsTable wide;
    wide.headings = QStringList{"Rang", "Nr.", "Name", "Zeit", "Rückstand"};
    constexpr int splits = 20;
    for (int split = 1; split <= splits; ++split)
        wide.headings.append(QStringLiteral("Split %1").arg(split));
    wide.headings.append(QStringLiteral("Hinweis"));
    QStringList splitTexts;
    for (int run = 1; run <= 2; ++run) {
        QStringList cells = {run == 1 ? "1." : "", QString::number(run), "Läuferin Ärmel",
                             run == 1 ? "1.40.00,00" : "", ""};
        for (int split = 1; split <= splits; ++split) {
            // Gives each split a text of its own across both runs, so that it can be looked up by
            // itself: run 1, split 3 is "1.13,03" and run 2, split 20 is "2.30,20".
            splitTexts.append(
                QStringLiteral("%1.%2,%3").arg(run).arg(split + 10).arg(split, 2, 10, QChar('0')));
            cells.append(splitTexts.last());
        }
        cells.append(run == 1 ? "Split-Limit" : "ohne Stopp");
        wide.rows.push_back({cells, std::nullopt, run == 1});
    }
    const QString path = pathOf(QStringLiteral("Splits.pdf"));
    ASSERT_EQ(WriteResultsPdf(path, wide, QString()), std::nullopt);

    const QString text = RunIndependentReader(QStringLiteral("pdftotext"), {"-layout", path, "-"});
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Finds the first line holding the word as a whole, or -1. Both returns need the same type, as
    // the lambda deduces a single one, hence the explicit qsizetype.
    const auto lineOf = [&lines](const QString& word) {
        for (qsizetype line = 0; line < lines.size(); ++line)
            if (lines[line].split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(word))
                return line;
        return qsizetype(-1);
    };
    EXPECT_GE(lineOf(QStringLiteral("Ergebnisliste")), 0) << "the heading of an untitled list";
    const qsizetype firstRun = lineOf(QStringLiteral("1.40.00,00"));
    ASSERT_GE(firstRun, 0) << text.toStdString();
    EXPECT_EQ(lineOf(QStringLiteral("Split-Limit")), firstRun) << "the note beside the time";
    // Just "ohne" is looked up, since lines are split at spaces and "ohne Stopp" would not be
    // found as one word.
    EXPECT_GT(lineOf(QStringLiteral("ohne")), firstRun);
    // Holds the furthest line reached so far. A split that was lost gives -1 and fails the
    // comparison, and taking the maximum keeps that -1 from lowering the bar for the next one.
    qsizetype previous = firstRun;
    for (const QString& split : splitTexts) {
        const qsizetype line = lineOf(split);
        EXPECT_GE(line, previous) << split.toStdString() << "\n" << text.toStdString();
        previous = std::max(previous, line);
    }
    EXPECT_GT(lineOf(splitTexts.first()), firstRun) << "the splits below the first line";
}

// toString gives an empty string for a value that is not a string, so a field of another type
// shows up as a difference from the expected text.
QStringList textsOf(const QJsonArray& record) {
    QStringList texts;
    for (const QJsonValue& field : record)
        texts.append(field.toString());
    return texts;
}

TEST_F(ResultsFilesTest, TheCsvReadsBackWithTheTablesFieldsInBothStyles) {
    struct Style {
        CsvStyle style;
        const char* encoding;
        const char* delimiter;
        char decimalSeparator;
    };
    // The encoding is the one Python reads with: "utf-8-sig" drops the byte order mark, which
    // would otherwise stick to the first heading. Both styles write to the same path, the second
    // over the first.
    for (const Style& style : {Style{CsvStyle::German, "utf-8-sig", ";", ','},
                               Style{CsvStyle::Plain, "utf-8", ",", '.'}}) {
        SCOPED_TRACE(style.delimiter);
        const QString path = pathOf(QStringLiteral("Ergebnisliste.csv"));
        ASSERT_EQ(WriteResultsCsvFile(path, table, style.style), std::nullopt);
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.read(3) == "\xEF\xBB\xBF", style.style == CsvStyle::German)
            << "a byte order mark exactly in the German style";

        const QJsonArray records =
            QJsonDocument::fromJson(
                RunIndependentReader(QStringLiteral(KRONALT_SYSTEM_PYTHON),
                                     {QStringLiteral(KRONALT_TEST_SOURCE_DIR "/read_csv.py"), path,
                                      style.encoding, style.delimiter})
                    .toUtf8())
                .array();
        ASSERT_EQ(records.size(), runCount + 1);
        QStringList headings = table.headings;
        // The CSV differs from the table in two columns: the time behind is given in seconds, and
        // the time in seconds is added after the time. The first change comes before the
        // insertion, which moves the columns to its right by one.
        headings[ResultsTable::behindColumn] = QStringLiteral("Rückstand (s)");
        headings.insert(ResultsTable::timeColumn + 1, QStringLiteral("Zeit (s)"));
        EXPECT_EQ(textsOf(records.at(0).toArray()), headings);
        // Writes whole seconds and two digits of hundredths, cut and not rounded: 1,230 ms becomes
        // "1,23" or "1.23" depending on the style.
        const auto seconds = [&style](std::int32_t milliseconds) {
            return QString::asprintf("%d%c%02d", milliseconds / 1000, style.decimalSeparator,
                                     milliseconds % 1000 / 10);
        };
        // The rows are in order of rank, so the first holds the best time. Reading the times
        // without a check relies on every run in the protocol having been stopped.
        const std::int32_t leader = table.rows.front().time->milliseconds;
        for (std::size_t row = 0; row < table.rows.size(); ++row) {
            QStringList expected = table.rows[row].cells;
            const std::int32_t milliseconds = table.rows[row].time->milliseconds;
            // Replaced before the insertion below, for the same reason as in the headings. The
            // name stands left of the time and keeps its index.
            expected[ResultsTable::behindColumn] =
                row == 0 ? QString() : seconds(milliseconds - leader);
            expected.insert(ResultsTable::timeColumn + 1, seconds(milliseconds));
            // A spreadsheet would run the name as a formula: it keeps an apostrophe.
            if (expected[ResultsTable::nameColumn] == formulaName)
                expected[ResultsTable::nameColumn].prepend(QLatin1Char('\''));
            // Record 0 holds the headings, so table row 0 is compared with record 1.
            EXPECT_EQ(textsOf(records.at(static_cast<qsizetype>(row) + 1).toArray()), expected)
                << "row " << row + 1;
        }
    }
}

TEST_F(ResultsFilesTest, AFailedWriteSaysWhyInGermanAndLeavesNoFile) {
    const QString missingFolder = pathOf(QStringLiteral("fehlt"));
    const QString readOnlyFolder = pathOf(QStringLiteral("nur-lesen"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("nur-lesen")));
    const QString earlier = QDir(readOnlyFolder).filePath(QStringLiteral("Ergebnisliste.pdf"));
    // Written while the folder still allows it. Its content shows at the end whether a failed
    // write touched an earlier list.
    QFile earlierFile(earlier);
    ASSERT_TRUE(earlierFile.open(QIODevice::WriteOnly) && earlierFile.write("alt") == 3);
    earlierFile.close();
    ASSERT_TRUE(QFile::setPermissions(readOnlyFolder, QFile::ReadOwner | QFile::ExeOwner));
    // Gives the folder its write permission back even if an ASSERT leaves the test early; without
    // it the temporary directory could not delete the file inside.
    const auto writable = qScopeGuard([&readOnlyFolder] {
        QFile::setPermissions(readOnlyFolder,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });

    struct Case {
        QString path;
        QString reason;
        bool pdf;
    };
    // Both formats are tried against both causes, a folder that does not exist and one that cannot
    // be written to. The third case aims at a file that is already there.
    const std::vector<Case> cases = {
        {missingFolder + "/Ergebnisliste.pdf", "Datei oder Verzeichnis nicht gefunden", true},
        {missingFolder + "/Ergebnisliste.csv", "Datei oder Verzeichnis nicht gefunden", false},
        {earlier, "Keine Berechtigung", true},
        {readOnlyFolder + "/Ergebnisliste.csv", "Keine Berechtigung", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path.toStdString());
        std::optional<QString> failure;
        // Permissions do not hold back root, so the read-only cases would succeed in a test run as
        // root if the write kept its privileges.
        RunWithoutPrivileges([&] {
            failure = test.pdf ? WriteResultsPdf(test.path, table, heading)
                               : WriteResultsCsvFile(test.path, table, CsvStyle::German);
        });
        // Has to end the test on failure, as the lines below dereference the message.
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->startsWith(test.pdf ? "Die PDF-Datei konnte nicht gespeichert werden"
                                                 : "Die CSV-Datei konnte nicht gespeichert werden"))
            << failure->toStdString();
        EXPECT_TRUE(failure->contains(test.path)) << failure->toStdString();
        EXPECT_TRUE(failure->contains(test.reason)) << failure->toStdString();
    }
    // The writer must not create the folder it was asked to write into.
    EXPECT_FALSE(QFileInfo::exists(missingFolder));
    // Hidden entries are listed too, so that a temporary file left behind by a failed write would
    // be noticed.
    EXPECT_EQ(
        QDir(readOnlyFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("Ergebnisliste.pdf")})
        << "nothing beside the earlier file";
    ASSERT_TRUE(earlierFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlierFile.readAll(), QByteArray("alt")) << "the earlier file untouched";
}

} // namespace
