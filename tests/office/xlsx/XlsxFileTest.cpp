// The one .xlsx writer, read back by openpyxl: what the spreadsheet server and the race
// results ask of it, in one workbook.
#include "office/xlsx/XlsxFile.h"

#include "platform/Errors.h"
#include "support/IndependentReader.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Runs the Python script on the workbook and parses what it prints. Output that is not a JSON
// array gives an empty array, so callers must check the size before they index into it.
QJsonArray readWithOpenpyxl(const QString& path) {
    return QJsonDocument::fromJson(
               RunIndependentReader(
                   QStringLiteral(KRONALT_SYSTEM_PYTHON),
                   {QStringLiteral(KRONALT_TEST_SOURCE_DIR "/xlsx/read_cells.py"), path})
                   .toUtf8())
        .array();
}

TEST(XlsxFileTest, CellsKeepTheirTypesAndStylesAndColumnsTheirWidths) {
    XlsxSheet results(QStringLiteral("Ergebnisse"));
    // The sheet hands out the style ids, and equal properties give the same id again instead of a
    // new entry.
    const auto title = results.style({.bold = true, .fontSize = 14});
    const auto time = results.style({.numberFormat = "[h]:mm:ss.00", .alignRight = true});
    EXPECT_EQ(results.style({.bold = true, .fontSize = 14}), title) << "one id per style";
    // Rows and columns count from 0 here, and the first two arguments are the first and last
    // column: 1 to 2 is B to C. Column A gets no width, so it is missing from the keys checked
    // below.
    results.setColumnWidth(1, 2, 24);
    results.addText(0, 0, QStringLiteral("Stadtlauf – Kronberg"), title);
    // The leading equals sign must not turn this into a formula; the type "s" read back below
    // confirms that it is stored as a string.
    results.addText(1, 0, QStringLiteral("=1+2"));
    results.addNumber(1, 1, 12.5, results.style({.numberFormat = "0.00"}));
    // Times are stored as fractions of a day: 61 seconds are 61 / 86400, about 0.000706. The
    // number format makes the reader see a time, which comes back as 61 seconds; the small
    // tolerance absorbs rounding.
    results.addNumber(1, 2, 61.0 / 86'400, time);
    results.addText(2, 1, QStringLiteral("Jürgen 😀"), results.style({.bold = true}));
    XlsxSheet second(QStringLiteral("Tabelle2"));
    second.addNumber(0, 0, 7);

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Mappe.xlsx"));
    WriteXlsxFile(path, {results, second});

    const QJsonArray sheets = readWithOpenpyxl(path);
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject first = sheets[0].toObject();
    EXPECT_EQ(first["name"].toString(), "Ergebnisse");
    const QJsonObject cells = first["cells"].toObject();
    const auto cell = [&cells](const char* address) { return cells[address].toObject(); };
    // QJsonObject sorts its keys, so B3 stands before C2 although its row was written later.
    EXPECT_EQ(cells.keys(), QStringList({"A1", "A2", "B2", "B3", "C2"}));
    EXPECT_EQ(cell("A1")["value"].toString(), "Stadtlauf – Kronberg");
    EXPECT_TRUE(cell("A1")["bold"].toBool());
    EXPECT_EQ(cell("A1")["size"].toDouble(), 14);
    EXPECT_EQ(cell("A2")["value"].toString(), "=1+2") << "a text, never a formula";
    EXPECT_EQ(cell("A2")["type"].toString(), "s");
    EXPECT_FALSE(cell("A2")["bold"].toBool());
    EXPECT_EQ(cell("B2")["value"].toDouble(), 12.5);
    EXPECT_EQ(cell("B2")["type"].toString(), "n");
    EXPECT_EQ(cell("B2")["format"].toString(), "0.00");
    EXPECT_NEAR(cell("C2")["value"].toDouble(), 61.0, 0.001) << "a number, read as a time";
    EXPECT_EQ(cell("C2")["format"].toString(), "[h]:mm:ss.00");
    EXPECT_EQ(cell("C2")["align"].toString(), "right");
    EXPECT_EQ(cell("B3")["value"].toString(), "Jürgen 😀");
    EXPECT_TRUE(cell("B3")["bold"].toBool());
    const QJsonObject widths = first["widths"].toObject();
    EXPECT_EQ(widths.keys(), QStringList({"B", "C"}));
    // The tolerance accepts a stored width up to one character off the 24 asked for.
    EXPECT_NEAR(widths["B"].toDouble(), 24, 1);
    const QJsonObject other = sheets[1].toObject();
    EXPECT_EQ(other["name"].toString(), "Tabelle2");
    EXPECT_EQ(other["cells"].toObject()["A1"].toObject()["value"].toDouble(), 7);
}

TEST(XlsxFileTest, AFileThatCannotBeWrittenThrowsNamingIt) {
    QTemporaryDir folder;
    // The folder "fehlt" does not exist and the writer does not create it, so opening the file has
    // to fail.
    const QString path = QDir(folder.path()).filePath(QStringLiteral("fehlt/Mappe.xlsx"));
    XlsxSheet sheet(QStringLiteral("Tabelle1"));
    sheet.addText(0, 0, QStringLiteral("x"));
    try {
        WriteXlsxFile(path, {sheet});
        // Reached only when nothing was thrown. The try block is used instead of EXPECT_THROW
        // because the message itself is examined.
        ADD_FAILURE() << "no error";
    } catch (const EFileError& error) {
        EXPECT_TRUE(QString::fromLocal8Bit(error.what()).startsWith(QDir::toNativeSeparators(path)))
            << error.what();
    }
    // A failed write leaves nothing behind at the target path.
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The writer streams the cells to disk in order: one behind the last would be lost.
TEST(XlsxFileTest, ASheetRefusesACellBehindTheLastOne) {
    XlsxSheet sheet(QStringLiteral("Tabelle1"));
    sheet.addText(1, 1, QStringLiteral("b"));
    // Rows are compared before columns. After (1, 1) the cell (1, 0) comes too late, and so does
    // (0, 5) in spite of its higher column, because its row is earlier. The same cell twice is
    // refused as well, while (2, 0) begins a later row and is accepted.
    EXPECT_THROW(sheet.addText(1, 0, QStringLiteral("a")), std::logic_error);
    EXPECT_THROW(sheet.addText(0, 5, QStringLiteral("a")), std::logic_error);
    EXPECT_THROW(sheet.addText(1, 1, QStringLiteral("again")), std::logic_error);
    EXPECT_NO_THROW(sheet.addText(2, 0, QStringLiteral("c")));
    // Refused cells leave no trace: just "b" and "c" are stored.
    EXPECT_EQ(sheet.cells().size(), 2U);
}

} // namespace
