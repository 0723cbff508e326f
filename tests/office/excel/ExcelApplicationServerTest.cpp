/*
 * Drives the spreadsheet server through its calls by name, and the sheet model directly. A
 * connection comes from create or attach and lives as long as a pointer to one of its objects;
 * releasing the last one writes the workbook into the documents folder and, if the instance is
 * visible, hands the file to the shell. The tests therefore drop their pointers on purpose before
 * they look at the folder, the recorded URLs or the reported failures.
 */
#include "office/excel/ExcelApplicationServer.h"

#include "office/excel/SpreadsheetSheet.h"
#include "platform/Errors.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The URL is recorded before the answer is given, so a refused opening shows up in the list as
// well.
class OpenRecorder final : public Shell {
public:
    bool openUrl(const QUrl& url) override {
        opened.push_back(url);
        return answer;
    }
    std::vector<QUrl> opened;
    bool answer = true;
};

class ExcelApplicationServerTest : public ::testing::Test {
protected:
    // The fixture does not create this folder. Tests that save without creating it rely on the
    // server to do so.
    QString documents() const { return folder.path() + QStringLiteral("/Dokumente"); }
    QString document(const QString& name) const { return documents() + QLatin1Char('/') + name; }
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // noticed. A missing folder gives an empty list.
    QStringList files() const {
        return QDir(documents()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // One connection that adds a workbook and writes a cell into it.
    void writeWorkbook(const std::shared_ptr<AutomationObject>& application, const QString& text,
                       bool visible = true) {
        application->setProperty(QStringLiteral("visible"), {}, visible);
        application->callForObject(QStringLiteral("Workbooks"))->call(QStringLiteral("add"));
        application->setProperty(QStringLiteral("Cells"), {1, 1}, text);
    }

    // The order of these members matters: the server's initializer calls documents(), which reads
    // folder, and it is given shell and a callback that fills failures. They have to be
    // constructed before the server and destroyed after it.
    QTemporaryDir folder;
    OpenRecorder shell;
    QStringList failures;
    ExcelApplicationServer server{shell, documents(),
                                  [this](const QString& message) { failures.append(message); }};
};

TEST_F(ExcelApplicationServerTest, WritesTheWorkbookOnReleaseAndOpensIt) {
    // The pointer from create is a temporary that dies at the end of this statement, so the
    // workbook is already written when the next line looks for it.
    writeWorkbook(server.create(), QStringLiteral("Nr."));

    EXPECT_EQ(files(), QStringList{QStringLiteral("Mappe1.xlsx")}) << "no temporary file is left";
    ASSERT_EQ(shell.opened.size(), 1U);
    EXPECT_EQ(shell.opened.front(), QUrl::fromLocalFile(document(QStringLiteral("Mappe1.xlsx"))));
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(ExcelApplicationServerTest, NeverOverwritesAnExistingWorkbook) {
    ASSERT_TRUE(QDir().mkpath(documents()));
    QFile existing(document(QStringLiteral("Mappe1.xlsx")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();

    // Each call is a connection of its own. Mappe1 is taken, so the first saves as Mappe2 and the
    // second moves on to Mappe3.
    writeWorkbook(server.create(), QStringLiteral("a"));
    writeWorkbook(server.create(), QStringLiteral("b"));

    EXPECT_EQ(files(), QStringList({"Mappe1.xlsx", "Mappe2.xlsx", "Mappe3.xlsx"}));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("keep me"));
}

TEST_F(ExcelApplicationServerTest, AVisibleInstanceKeepsRunningForTheNextConnection) {
    EXPECT_THROW(server.attach(), EAutomationError) << "nothing runs before the first create";
    writeWorkbook(server.create(), QStringLiteral("first"));

    // The first connection is already released and its workbook written; visibility set back then
    // is what keeps the instance available here.
    std::shared_ptr<AutomationObject> again = server.attach();
    again->callForObject(QStringLiteral("Workbooks"))->call(QStringLiteral("add"));
    again->setProperty(QStringLiteral("Cells"), {1, 1}, QStringLiteral("second"));
    EXPECT_EQ(files().size(), 1) << "written only when the connection is released";
    again.reset();

    EXPECT_EQ(files(), QStringList({"Mappe1.xlsx", "Mappe2.xlsx"}))
        << "only the workbook added since is written again";
}

TEST_F(ExcelApplicationServerTest, AnInvisibleInstanceEndsWithItsConnection) {
    // Without visibility the workbook is still saved, but it is not opened and no instance stays
    // behind for attach.
    writeWorkbook(server.create(), QStringLiteral("x"), false);

    EXPECT_EQ(files(), QStringList{QStringLiteral("Mappe1.xlsx")});
    EXPECT_TRUE(shell.opened.empty()) << "nobody asked to see it";
    EXPECT_THROW(server.attach(), EAutomationError);
}

TEST_F(ExcelApplicationServerTest, TheConnectionLastsAsLongAsAnyOfItsObjects) {
    // Declared outside the block so that it outlives the application pointer and becomes the sole
    // holder of the connection.
    std::shared_ptr<AutomationObject> workbooks;
    {
        const std::shared_ptr<AutomationObject> application = server.create();
        workbooks = application->callForObject(QStringLiteral("Workbooks"));
    }
    workbooks->call(QStringLiteral("add"));
    EXPECT_TRUE(files().isEmpty());

    workbooks.reset();

    EXPECT_EQ(files(), QStringList{QStringLiteral("Mappe1.xlsx")});
}

TEST_F(ExcelApplicationServerTest, RefusesWhatItDoesNotKnow) {
    // One application serves all the checks, so a refused call must leave it usable for the next.
    // The write without a workbook has to come first, because the add after it removes that
    // condition.
    const std::shared_ptr<AutomationObject> application = server.create();
    const QString cells = QStringLiteral("Cells");

    EXPECT_THROW(application->setProperty(cells, {1, 1}, QStringLiteral("x")), EAutomationError)
        << "no workbook yet";
    application->callForObject(QStringLiteral("WORKBOOKS"))->call(QStringLiteral("Add"));
    EXPECT_NO_THROW(application->setProperty(QStringLiteral("cElLs"), {1, 1}, QStringLiteral("x")))
        << "names are matched without regard to case";
    EXPECT_THROW(application->call(QStringLiteral("Quitt")), EAutomationError);
    // Rows and columns count from 1, so row 0 is refused, as is the first column past the limit. A
    // cell needs both indices, and a text may not be longer than maxTextLength.
    EXPECT_THROW(application->setProperty(cells, {0, 1}, QStringLiteral("x")), EAutomationError);
    EXPECT_THROW(
        application->setProperty(cells, {1, SpreadsheetSheet::maxColumn + 1}, QStringLiteral("x")),
        EAutomationError);
    EXPECT_THROW(application->setProperty(cells, {1}, QStringLiteral("x")), EAutomationError);
    EXPECT_THROW(
        application->setProperty(cells, {1, 1}, QString(SpreadsheetSheet::maxTextLength + 1, 'x')),
        EAutomationError);
    // A text is not converted to a truth value, whatever it says.
    EXPECT_THROW(application->setProperty(QStringLiteral("visible"), {}, QStringLiteral("ja")),
                 EAutomationError);
    EXPECT_THROW(application->callForObject(QStringLiteral("cells"))
                     ->callForObject(QStringLiteral("select")),
                 EAutomationError)
        << "select gives no object";
}

TEST_F(ExcelApplicationServerTest, AWorkbookThatCannotBeWrittenIsReported) {
    // With a plain file at its path the folder cannot be created whatever the permissions, so
    // saving fails even for root.
    QFile blocker(documents());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)) << "a file where the folder should be";
    blocker.close();

    writeWorkbook(server.create(), QStringLiteral("x"));

    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.front().contains(QDir::toNativeSeparators(documents())));
    EXPECT_TRUE(shell.opened.empty());
}

TEST_F(ExcelApplicationServerTest, AWorkbookWithoutAProgramToOpenItIsReportedByName) {
    // Saving succeeds here and only the opening is refused, so the message has to tell the user
    // which file to look for.
    shell.answer = false;

    writeWorkbook(server.create(), QStringLiteral("x"));

    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.front().contains(QStringLiteral("Mappe1.xlsx")));
}

TEST(SpreadsheetSheetTest, AutofitSizesTheGivenColumnsToTheirLongestText) {
    SpreadsheetSheet sheet;
    // The width is the longest text plus one: "Zwischenzeit" has 12 characters and gives 13, and
    // "€😀" counts as 2 and gives 3 although it takes three UTF-16 units. The 400 characters are
    // cut to 255, and column 4 lies outside the range 1 to 3, so it gets no width.
    sheet.setCell(1, 1, QStringLiteral("Nr."));
    sheet.setCell(2, 1, QStringLiteral("Zwischenzeit"));
    sheet.setCell(1, 2, QString::fromUtf8("€😀"));
    sheet.setCell(3, 3, QString(400, 'x'));
    sheet.setCell(1, 4, QStringLiteral("outside"));

    sheet.autofitColumns(1, 3);

    EXPECT_EQ(sheet.columnWidths(), (std::map<int, double>{{1, 13.0}, {2, 3.0}, {3, 255.0}}))
        << "one width per character, a surrogate pair being one; capped at the widest column";
}

TEST(SpreadsheetSheetTest, AnEmptyTextClearsTheCell) {
    SpreadsheetSheet sheet;
    sheet.setCell(2, 3, QStringLiteral("x"));
    // Clearing removes the entry instead of keeping an empty one, and reading a cell that has no
    // entry gives an empty text, not an error.
    sheet.setCell(2, 3, QString());

    EXPECT_TRUE(sheet.cells().empty());
    EXPECT_EQ(sheet.cell(2, 3), QString());
}

} // namespace
