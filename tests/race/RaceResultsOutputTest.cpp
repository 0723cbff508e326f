/*
 * Ranks one small fixture race and checks what becomes of the ranking: the sheet of rows, the PDF,
 * workbook and CSV written from it, the window and the printout. Files are read back by programs
 * outside the tested code, such as pdftotext and Python, so a mistake in a writer can't be hidden
 * by a matching reader. The window and the model are given a function that returns the ranking as
 * a job. After a change the tests call protocolChanged and wait for that job before they look at
 * rows or signals.
 */
#include "controls/print/PrintPreview.h"
#include "race/RaceFixture.h"
#include "race/output/RaceResultsFiles.h"
#include "race/output/RaceResultsText.h"
#include "race/output/RaceResultsWindow.h"
#include "support/IndependentReader.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPdfWriter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

const Race race{"Vereinsmeisterschaft", QDate(2026, 12, 17), "Oberwald", "SC Tal", 2};

RaceResultsSheet fixtureSheet() {
    return BuildRaceResultsSheet(RankRace(race, FixtureStartList(), FixtureRuns()));
}

// Enough finishers in one category for a second page.
RaceResultsSheet longSheet() {
    std::vector<Participant> list = FixtureStartList();
    RaceRuns runs = FixtureRuns();
    // Eighty more finishers: number 100 takes 71,00 + 70,00 and number 179 takes 71,79 + 70,00.
    // Each is 0,01 s slower than the one before, so no two of them share a rank.
    for (int number = 100; number < 180; ++number) {
        list.push_back(RacePerson(number, "Läufer", "Herren", "Max", "SC Tal"));
        runs.times.push_back(FixtureTimed(number, 1, 70'000 + number * 10));
        runs.times.push_back(FixtureTimed(number, 2, 70'000));
    }
    return BuildRaceResultsSheet(RankRace(race, list, runs));
}

QString runPython(const QString& script, const QStringList& arguments) {
    return RunIndependentReader(QStringLiteral(KRONALT_SYSTEM_PYTHON),
                                QStringList{QStringLiteral(KRONALT_TEST_SOURCE_DIR "/") + script} +
                                    arguments);
}

TEST(RaceResultsSheetTest, RowsByCategoryWithRunsSumAndStatus) {
    const RaceResultsSheet sheet = fixtureSheet();
    EXPECT_EQ(sheet.heading, "Vereinsmeisterschaft – Oberwald, 17.12.2026");
    EXPECT_EQ(sheet.headings, (QStringList{"Rang", "Nr.", "Name", "Verein", "Jg.", "1. Durchgang",
                                           "2. Durchgang", "Gesamt", "Rückstand", "Status"}));
    // An ASSERT, since the lines below index sections 0 and 1 and would read out of range on a
    // shorter sheet.
    ASSERT_EQ(sheet.sections.size(), 4u);
    EXPECT_EQ(sheet.sections[1].category, "Damen");
    QStringList damen;
    for (const RaceResultsSheet::Row& row : sheet.sections[1].rows)
        damen.append(row.cells.join(u'|'));
    // Equal sums share a rank and use up the places after it: Anna, Berta and Gerda have 1.41,00,
    // so Cora is 4. and not 2., and 1.42,45 is +1,45 behind. The leaders show no time behind.
    // Gerda's 50,9 keeps its single digit. Those without a sum follow without a rank, DNF before
    // DNS before DSQ.
    EXPECT_EQ(damen, (QStringList{
                         "1.|1|Anna|||50,00|51,00|1.41,00||",
                         "1.|2|Berta|||50,50|50,50|1.41,00||",
                         "1.|7|Gerda|||50,9|50,10|1.41,00||",
                         "4.|3|Cora|||49,00|53,45|1.42,45|+1,45|",
                         "|6|Frida|||DNF|DNS|||DNF",
                         "|5|Eva|||DNS|45,00|||DNS",
                         "|4|Dora|||48,00|DSQ|||DSQ: Tor 7 ausgelassen",
                     }));
    EXPECT_EQ(sheet.sections[0].rows[1].cells.last(), "Durchgang offen");
}

// A text a spreadsheet would run as a formula stays text; a time behind stays a number.
TEST(RaceResultsSheetTest, CsvKeepsFormulasOutAndTimesBehindAsNumbers) {
    RaceResultsSheet sheet;
    sheet.headings = {QStringLiteral("Verein")};
    // The club as given and the field as written. A leading =, +, - or @ gets an apostrophe,
    // unless the text is a time behind such as +1,45. Quotes inside a field are doubled.
    const std::vector<std::pair<QString, QString>> cases{
        {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"\"http://x\"\")"},
        {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        {"@SUM(1+1)", "'@SUM(1+1)"},
        {"-2+3", "'-2+3"},
        {"+1,45", "+1,45"},
        {"+1.02,45", "+1.02,45"},
        {"SC Tal", "SC Tal"},
    };
    for (const auto& [club, written] : cases) {
        sheet.sections = {{QStringLiteral("Damen"), {{{club}, {}}}}};
        const QString csv = QString::fromUtf8(RaceResultsCsv(sheet));
        EXPECT_EQ(csv.split(QStringLiteral("\r\n")).value(1),
                  QStringLiteral("Damen;") + (written.contains(u'"') ? u'"' + written + u'"'
                                                                       : written))
            << club.toStdString();
    }
}

class RaceResultsFilesTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    // gtest builds a fixture object per test, so each test has its own directory and results.pdf
    // can't be left over from another one.
    QTemporaryDir dir_;
};

TEST_F(RaceResultsFilesTest, PdfHasTheHeadingOnEveryPageAndASectionPerCategory) {
    ASSERT_EQ(WriteRaceResultsPdf(path("results.pdf"), longSheet()), std::nullopt);
    const QString text = RunIndependentReader("pdftotext", {"-layout", path("results.pdf"), "-"});
    // pdftotext ends each page with a form feed. Without skipping the empty part after the last
    // one, the page count would be one too high and "Seite 1 von n" would not match.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    for (int page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(
            pages[page].trimmed().startsWith("Vereinsmeisterschaft – Oberwald, 17.12.2026"));
        EXPECT_TRUE(
            pages[page].contains(QString("Seite %1 von %2").arg(page + 1).arg(pages.size())));
        EXPECT_TRUE(pages[page].contains("Gesamt"));
    }
    // Herren has 82 rows here, too many for the first page, so the second names the category
    // again.
    EXPECT_TRUE(pages[1].contains("Herren (Fortsetzung)"));
    // The categories in start-list order, each ranked before its statuses.
    const QStringList order{"Herren",
                            "Damen",
                            "1.41,00",
                            "1.42,45",
                            "Frida",
                            "DNF",
                            "Eva",
                            "DNS",
                            "DSQ: Tor 7 ausgelassen",
                            "Jugend",
                            "Vorläufer"};
    // Each search starts where the last text was found, so a text that only stands earlier gives
    // -1 and fails. max keeps the position then, and the later searches don't fall back to the
    // start.
    qsizetype at = 0;
    for (const QString& expected : order) {
        const qsizetype found = text.indexOf(expected, at);
        EXPECT_GE(found, at) << expected.toStdString();
        at = std::max(at, found);
    }
    // pdfinfo prints the document's properties, so this is about the title stored in the file and
    // not about the pages.
    EXPECT_EQ(RunIndependentReader("pdfinfo", {path("results.pdf")})
                  .contains("Vereinsmeisterschaft – Oberwald"),
              true);
}

TEST_F(RaceResultsFilesTest, WorkbookHoldsTimesAsNumbersInATimeFormat) {
    ASSERT_EQ(WriteRaceResultsXlsx(path("results.xlsx"), fixtureSheet()), std::nullopt);
    // Output that is not JSON gives an empty array, which fails the size check below.
    const QJsonArray rows =
        QJsonDocument::fromJson(runPython("read_race_xlsx.py", {path("results.xlsx")}).toUtf8())
            .array();
    ASSERT_GT(rows.size(), 10);
    EXPECT_EQ(rows[0].toArray()[0].toString(), "Vereinsmeisterschaft – Oberwald, 17.12.2026");
    // Row 3: "Herren", 4: the headings, 5: Hans.
    EXPECT_EQ(rows[2].toArray()[0].toString(), "Herren");
    EXPECT_EQ(rows[3].toArray()[7].toString(), "Gesamt");
    const QJsonArray hans = rows[4].toArray();
    EXPECT_EQ(hans[0].toInt(), 1);
    EXPECT_EQ(hans[1].toInt(), 10);
    EXPECT_EQ(hans[2].toString(), "Hans");
    // A time comes back as an object with its seconds and its number format. Hans's 121 s show as
    // 0:02:01.00 in this format.
    const QJsonObject total = hans[7].toObject();
    EXPECT_DOUBLE_EQ(total["seconds"].toDouble(), 121.0);
    EXPECT_EQ(total["format"].toString(), "[h]:mm:ss.00");
    // Gerda's first run was timed in tenths and keeps its one digit.
    bool gerdaSeen = false;
    // Short rows are passed over before their cells are read. As the checks stand inside an if,
    // gerdaSeen makes sure that hers ran at all.
    for (const QJsonValue& value : rows) {
        const QJsonArray row = value.toArray();
        if (row.size() > 5 && row[2].toString() == "Gerda") {
            gerdaSeen = true;
            EXPECT_DOUBLE_EQ(row[5].toObject()["seconds"].toDouble(), 50.9);
            EXPECT_EQ(row[5].toObject()["format"].toString(), "[h]:mm:ss.0");
            EXPECT_DOUBLE_EQ(row[7].toObject()["seconds"].toDouble(), 101.0);
        }
        if (row.size() > 9 && row[2].toString() == "Dora") {
            EXPECT_EQ(row[6].toString(), "DSQ");
        }
    }
    EXPECT_TRUE(gerdaSeen);
}

TEST_F(RaceResultsFilesTest, CsvReadByPythonsCsvModule) {
    ASSERT_EQ(WriteRaceResultsCsv(path("results.csv"), fixtureSheet()), std::nullopt);
    // The encoding utf-8-sig drops a byte order mark at the start; read as plain UTF-8 the mark
    // would stick to the first heading, and "Klasse" would not match.
    const QJsonArray records =
        QJsonDocument::fromJson(
            RunIndependentReader(KRONALT_SYSTEM_PYTHON, {KRONALT_RESULTS_CSV_READER,
                                                         path("results.csv"), "utf-8-sig", ";"})
                .toUtf8())
            .array();
    ASSERT_EQ(records.size(), 12); // headings and eleven participants
    EXPECT_EQ(records[0].toArray()[0].toString(), "Klasse");
    // Herren fill records 1 and 2 and the three who share first place 3 to 5, so Cora is record 6
    // and Dora, last of the Damen, record 9. Klasse comes first, so each column sits one further
    // right than in the sheet: Gesamt is 8 and not 7.
    const QJsonArray cora = records[6].toArray();
    EXPECT_EQ(cora[0].toString(), "Damen");
    EXPECT_EQ(cora[1].toString(), "4.");
    EXPECT_EQ(cora[8].toString(), "1.42,45");
    EXPECT_EQ(cora[9].toString(), "+1,45");
    EXPECT_EQ(records[9].toArray()[10].toString(), "DSQ: Tor 7 ausgelassen");
}

// The window ranks on a worker while shown, by category, and saves what it shows.
TEST_F(RaceResultsFilesTest, WindowShowsTheCategoriesAndFollowsTheProtocol) {
    RaceRuns runs = FixtureRuns();
    int rankings = 0;
    RaceResultsWindow window(
        [&runs, &rankings] {
            ++rankings;
            // The inner function holds its own copy of runs, so times added by the test later
            // don't reach a ranking that is still going on the worker.
            return [runs] { return RankRace(race, FixtureStartList(), runs); };
        },
        dir_.path());
    window.protocolChanged();
    // Gives a queued ranking the chance to start, so that the zero below is not merely checked too
    // early.
    QCoreApplication::processEvents();
    EXPECT_EQ(rankings, 0); // not shown, not ranked

    window.showInFront();
    RaceResultsModel& model = window.model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == 4; }, 10'000));
    EXPECT_EQ(window.ui().heading->text(), "Vereinsmeisterschaft – Oberwald, 17.12.2026");
    EXPECT_EQ(model.index(1, 0).data().toString(), "Damen");
    EXPECT_TRUE(window.ui().tree->isFirstColumnSpanned(1, {}));
    const QModelIndex damen = model.index(1, 0);
    EXPECT_EQ(model.rowCount(damen), 7);
    EXPECT_EQ(model.index(3, 7, damen).data().toString(), "1.42,45");

    // Jan of the youth finishes both runs.
    runs.times.push_back(FixtureTimed(20, 1, 40'000));
    runs.times.push_back(FixtureTimed(20, 2, 41'000));
    // Two changes in a row lead to one more ranking; with the one on showing that makes the 2
    // checked below. Jan's sum is 40,00 + 41,00 = 1.21,00.
    window.protocolChanged();
    window.protocolChanged();
    model.waitUntilRanked();
    EXPECT_EQ(model.index(0, 7, model.index(2, 0)).data().toString(), "1.21,00");
    EXPECT_EQ(rankings, 2);

    // Answers for a file name without a user. The suffix each button passes leads to three
    // separate files.
    window.setChooseFile([this](const QString&, const QString&, const QString& suffix) {
        return std::optional<QString>(path("saved." + suffix));
    });
    window.ui().csv->click();
    window.ui().xlsx->click();
    window.ui().pdf->click();
    for (const char* name : {"saved.csv", "saved.xlsx", "saved.pdf"})
        EXPECT_TRUE(QFileInfo(path(name)).size() > 0) << name;
    EXPECT_TRUE(RunIndependentReader("pdftotext", {path("saved.pdf"), "-"}).contains("Jan"));
}

// The printout goes through the print preview's hand-over, as the results list's does:
// what the preview is given paints the race results' pages.
TEST_F(RaceResultsFilesTest, ThePrintoutGoesToThePrintPreview) {
    struct Handed {
        QString documentName;
        QByteArray pdf;
    };
    // Static, so the function below reaches it without a capture. It is emptied first, since a
    // static keeps its value when the test runs again in the same process.
    static Handed handed;
    handed = {};
    SetPrintPreview([](QWidget&, const QString& documentName, const PaintPages& paint) {
        handed.documentName = documentName;
        QBuffer buffer(&handed.pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        paint(writer);
    });
    RaceResultsWindow window(
        [] { return [] { return RankRace(race, FixtureStartList(), FixtureRuns()); }; },
        dir_.path());
    window.showInFront();
    window.model().waitUntilRanked();

    window.ui().print->click();
    // The function set above is not tied to this window. Left in place, it would also catch what a
    // later test prints.
    SetPrintPreview(nullptr);

    EXPECT_EQ(handed.documentName, "Vereinsmeisterschaft – Oberwald, 17.12.2026");
    QFile file(path("printed.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(handed.pdf) == handed.pdf.size());
    file.close();
    const QString text = RunIndependentReader("pdftotext", {"-layout", path("printed.pdf"), "-"});
    EXPECT_TRUE(text.contains("Vereinsmeisterschaft – Oberwald, 17.12.2026"));
    EXPECT_TRUE(text.contains("Seite 1 von 1"));
    EXPECT_TRUE(text.contains("DSQ: Tor 7 ausgelassen"));
}

// A new time that moves a participant within the category tells the rows it moved, so the
// view keeps its rows; a ranking with another row count in a category is a reset.
TEST(RaceResultsModelTest, ANewTimeChangesItsRowsAndANewRowResets) {
    RaceRuns runs = FixtureRuns();
    RaceResultsModel model(
        [&runs] { return [runs] { return RankRace(race, FixtureStartList(), runs); }; });
    model.setFollowing(true);
    model.waitUntilRanked();
    ASSERT_EQ(model.rowCount(), 4);
    const QModelIndex herren = model.index(0, 0);
    ASSERT_EQ(model.index(1, 1, herren).data().toString(), "11");

    // The spies start after the first ranking, so the filling of the empty model is not counted.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // Ingo's second run puts him before Hans: the two Herren rows change, nothing else.
    runs.times.push_back(FixtureTimed(11, 2, 1'000));
    model.protocolChanged();
    model.waitUntilRanked();
    EXPECT_EQ(resets.size(), 0);
    // One signal covers both rows over all columns. Ingo's sum is 1.00,00, his 1,00 on top of a
    // first run of 59,00, so Hans with 2.01,00 drops to row 1.
    ASSERT_EQ(changes.size(), 1);
    const auto topLeft = changes[0][0].value<QModelIndex>();
    const auto bottomRight = changes[0][1].value<QModelIndex>();
    EXPECT_EQ(topLeft.parent(), herren);
    EXPECT_EQ(bottomRight.parent(), herren);
    EXPECT_EQ(std::pair(topLeft.row(), topLeft.column()), std::pair(0, 0));
    EXPECT_EQ(std::pair(bottomRight.row(), bottomRight.column()),
              std::pair(1, model.columnCount() - 1));
    EXPECT_EQ(model.index(0, 1, herren).data().toString(), "11");
    EXPECT_EQ(model.index(0, 7, herren).data().toString(), "1.00,00");
    EXPECT_EQ(model.index(1, 1, herren).data().toString(), "10");

    // The same ranking again tells nothing.
    model.protocolChanged();
    model.waitUntilRanked();
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(resets.size(), 0);

    // A number the start list does not know adds a row to its category.
    runs.times.push_back(FixtureTimed(98, 1, 65'000));
    model.protocolChanged();
    model.waitUntilRanked();
    EXPECT_EQ(resets.size(), 1);
    // Indexes taken before a reset are no longer valid, so the category is fetched anew here.
    EXPECT_EQ(model.rowCount(model.index(3, 0)), 2);
}

} // namespace
