/*
 * Checks the spreadsheet export at three levels: the splitting of a protocol line into cell texts,
 * the whole export of a list of lines, and the TExcel component driven by hand. No spreadsheet
 * program is started. RecordingAutomation stands in for it and logs each call as text, so the
 * tests compare the log, whose order is part of what they check. Its running and available lists
 * and failWhen() decide how far an export gets.
 */
#include "protocol/ExcelExport.h"

#include "protocol/TExcel.h"
#include "support/RecordingAutomation.h"

#include <QObject>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

const QString excel = QStringLiteral("Excel.Application");

struct SplitCase {
    const char* line;
    QStringList cells;
};

// Each case pairs one protocol line with the cells it must give.
class ExcelCellTextsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ExcelCellTextsTest, SplitsAtBlanksAndTabsAndTurnsTheFirstCommaIntoAPoint) {
    // The line goes through fromUtf8 because some cases hold umlauts, as in "Müller".
    EXPECT_EQ(ExcelCellTexts(QString::fromUtf8(GetParam().line)), GetParam().cells);
}

// The comma rule works per cell, not per line: in "0,41  Runde 0,41,9" both times get a point, and
// the last cell keeps its second comma as "0.41,9". A run of blanks makes no empty cell, and
// quotes do not hold words together.
INSTANTIATE_TEST_SUITE_P(
    Lines, ExcelCellTextsTest,
    ::testing::Values(SplitCase{"  Nr.  :\t7 ", {"Nr.", ":", "7"}}, SplitCase{"a,b,c", {"a.b,c"}},
                      SplitCase{"Nr. 12  \"Max\" Müller", {"Nr.", "12", "\"Max\"", "Müller"}},
                      SplitCase{"Name: Mar\"ia", {"Name:", "Mar\"ia"}},
                      SplitCase{"Stopp  H  1.05,43", {"Stopp", "H", "1.05.43"}},
                      SplitCase{"Zwischenzeit 2  0,41  Runde 0,41,9",
                                {"Zwischenzeit", "2", "0.41", "Runde", "0.41,9"}},
                      SplitCase{"", {}}, SplitCase{" \t \t", {}}, SplitCase{",", {"."}}));

// The export as the main window runs it, with the spreadsheet program recorded.
class ExcelExportTest : public ::testing::Test {
protected:
    void exportLines(const QStringList& lines) { ExportProtocolToExcel(lines, automation, &owner); }

    RecordingAutomation automation;
    QObject owner;
};

TEST_F(ExcelExportTest, ThreeLinesWithAnEmptyMiddleLineMakeRowsOneAndThree) {
    // The empty line writes no cell but still takes up row 2, so "Start" lands in row 3.
    exportLines({QStringLiteral("Nr. 1"), QString(), QStringLiteral("Start  H  0,00")});

    // The full log fixes the order: attaching is tried before creating, the columns are fitted
    // after the last cell, and the release comes last.
    EXPECT_EQ(automation.log(),
              QStringList({"attach Excel.Application", "create Excel.Application",
                           "Excel.Application.visible = true", "Excel.Application.Workbooks()",
                           "Workbooks.add()", "Excel.Application.Cells(1, 1) = \"Nr.\"",
                           "Excel.Application.Cells(1, 2) = \"1\"",
                           "Excel.Application.Cells(3, 1) = \"Start\"",
                           "Excel.Application.Cells(3, 2) = \"H\"",
                           "Excel.Application.Cells(3, 3) = \"0.00\"", "Excel.Application.cells()",
                           "cells.select()", "Excel.Application.Selection()", "Selection.Columns()",
                           "Columns.Autofit()", "release Excel.Application"}));
}

TEST_F(ExcelExportTest, AttachesToARunningSpreadsheetProgram) {
    automation.running = {excel};

    exportLines({QStringLiteral("x")});

    const QStringList log = automation.log();
    ASSERT_GE(log.size(), 2);
    // Showing the program follows the attach directly, with no create in between.
    EXPECT_EQ(log.mid(0, 2),
              QStringList({"attach Excel.Application", "Excel.Application.visible = true"}));
    EXPECT_FALSE(log.contains("create Excel.Application"));
}

TEST_F(ExcelExportTest, EndsQuietlyWhenNoSpreadsheetProgramCanBeReached) {
    automation.available.clear();

    EXPECT_NO_THROW(exportLines({QStringLiteral("x")}));

    // Both ways to reach the program are tried once, and nothing follows them.
    EXPECT_EQ(automation.log(),
              QStringList({"attach Excel.Application", "create Excel.Application"}));
}

TEST_F(ExcelExportTest, AnEmptyProtocolContactsNothing) {
    exportLines({});

    EXPECT_TRUE(automation.log().isEmpty());
}

TEST_F(ExcelExportTest, AFailingCellWriteEndsTheExportAndKeepsWhatWasWritten) {
    // Row 1 is written in full, then the first cell of row 2 fails.
    automation.failWhen(QStringLiteral("Excel.Application.Cells(2, 1)"));

    EXPECT_THROW(exportLines({QStringLiteral("a b"), QStringLiteral("c d"), QStringLiteral("e")}),
                 EAutomationError);

    const QStringList log = automation.log();
    EXPECT_TRUE(log.contains("Excel.Application.Cells(1, 2) = \"b\""));
    // The failing write is itself logged and the release follows at once, so "d" and "e" are never
    // tried.
    EXPECT_EQ(log.mid(log.size() - 2),
              QStringList({"Excel.Application.Cells(2, 1) = \"c\"", "release Excel.Application"}));
    EXPECT_TRUE(owner.children().isEmpty()) << "the component is released with the export";
}

TEST_F(ExcelExportTest, AFailureToShowTheProgramEndsTheExport) {
    automation.failWhen(QStringLiteral("Excel.Application.visible"));

    EXPECT_THROW(exportLines({QStringLiteral("x")}), EAutomationError);

    // The program is shown before a workbook is made, so this failure leaves none behind.
    EXPECT_FALSE(automation.log().contains("Excel.Application.Workbooks()"));
}

TEST(TExcelTest, StartsWithItsDocumentedValuesAndOwner) {
    RecordingAutomation automation;
    QObject owner;
    const TExcel component(automation, &owner);

    EXPECT_FALSE(component.ExcelNew());
    EXPECT_TRUE(component.Horizontal());
    EXPECT_EQ(component.line(), 1);
    EXPECT_TRUE(component.Values().isEmpty());
    EXPECT_EQ(component.parent(), &owner);
    // The line is also readable by name as a Qt property.
    EXPECT_EQ(component.property("line").toInt(), 1);
}

TEST(TExcelTest, ExcelNewAlwaysCreatesAndVerticalWritesDownAColumn) {
    RecordingAutomation automation;
    // A program is running, so attaching would succeed; the log must still begin with a create.
    automation.running = {excel};
    TExcel component(automation, nullptr);
    component.setExcelNew(true);
    component.setHorizontal(false);

    ASSERT_TRUE(component.Connect());
    component.NewWorkbook();
    // Set after NewWorkbook(), which puts the line back to 1.
    component.setLine(4);
    component.setValues({QStringLiteral("a"), QStringLiteral("b")});
    component.WriteLine();
    component.setValues({});
    component.WriteLine();

    // WriteLine() moves on even without values: 4 becomes 5 after "a" and "b", then 6 after the
    // empty list. With Horizontal off the line is the column, hence Cells(1, 4) and Cells(2, 4).
    EXPECT_EQ(component.line(), 6);
    EXPECT_EQ(automation.log(),
              QStringList({"create Excel.Application", "Excel.Application.visible = true",
                           "Excel.Application.Workbooks()", "Workbooks.add()",
                           "Excel.Application.Cells(1, 4) = \"a\"",
                           "Excel.Application.Cells(2, 4) = \"b\""}));
}

TEST(TExcelTest, NewWorkbookStartsAgainAtTheFirstLine) {
    RecordingAutomation automation;
    TExcel component(automation, nullptr);
    ASSERT_TRUE(component.Connect());
    component.setLine(9);

    component.NewWorkbook();

    EXPECT_EQ(component.line(), 1);
}

} // namespace
