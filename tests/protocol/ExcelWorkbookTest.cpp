// The export end to end: the protocol through the conversion into the built-in
// spreadsheet server, the .xlsx it writes read back by openpyxl.
#include "office/BuiltInAutomation.h"
#include "office/excel/ExcelApplicationServer.h"
#include "protocol/ExcelExport.h"
#include "protocol/format/ProtocolFile.h"
#include "support/FakePlatform.h"
#include "support/FileStatus.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The first sheet of the workbook as openpyxl reads it.
QJsonObject readWithOpenpyxl(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral(KRONALT_SYSTEM_PYTHON),
                 {QStringLiteral(KRONALT_TEST_SOURCE_DIR "/read_xlsx.py"), path});
    // Covers a reader that does not start, takes over 60 seconds or ends with an error.
    // ADD_FAILURE is used because ASSERT macros cannot return from a function with a result; the
    // empty object then fails the caller's size checks.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        ADD_FAILURE() << reader.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// The protocol exported by the built-in spreadsheet server into a folder of its own,
// read back by openpyxl.
class ExcelWorkbookTest : public ::testing::Test {
protected:
    // Takes the protocol through the real conversion: the server is registered with the
    // automation, the export runs against it, and the file it leaves in the folder is read back as
    // JSON.
    QJsonObject exportAndRead(const QStringList& protocol) {
        RecordingShell shell;
        QStringList failures;
        ExcelApplicationServer server(shell, documents.path(), [&failures](const QString& message) {
            failures.append(message);
        });
        BuiltInAutomation automation;
        server.registerWith(automation);
        QObject owner;
        ExportProtocolToExcel(protocol, automation, &owner);
        // The server tells its failures through the callback, so they are checked before the
        // reading, where a missing workbook would hide the cause.
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
        return readWithOpenpyxl(workbook());
    }
    QString workbook() const {
        return QDir(documents.path()).filePath(QStringLiteral("Mappe1.xlsx"));
    }

    // Each test has a fixture and so an empty folder of its own, which lets workbook() count on a
    // fixed file name.
    QTemporaryDir documents;
};

// Numbers and strings stay apart as JSON values, so a 7 stored as text does not pass for the
// number 7.
QJsonArray jsonRow(std::initializer_list<QJsonValue> cells) {
    return QJsonArray(cells);
}

TEST_F(ExcelWorkbookTest, TheWorkbookHoldsTheProtocolsWordsRowByRowWithItsNumbersAsNumbers) {
    const QJsonObject sheet = exportAndRead({
        QStringLiteral("Nr. 7  Name: Jürgen \"Jo\" Hä"),
        QStringLiteral("Start   H  10:15:03  0,00"),
        QStringLiteral("Zwischenzeit 1  H  0.41,23  Runde\t0.41,23"),
        QString(),
        QString::fromUtf8("Preisgeld: 25,50 € =SUMME(A1:A9) +49 -3 @Kasse =1+2"),
        QStringLiteral("Stopp   H  1.05,43"),
    });

    // "25,50" turns into "25.50" and is stored as 25.5, whereas "0.41,23" turns into "0.41.23",
    // which is no number and stays text. The empty line stays as an empty row, so later rows keep
    // their places.
    const QJsonArray expected{
        jsonRow(
            {"Nr.", 7, "Name:", QString::fromUtf8("Jürgen"), "\"Jo\"", QString::fromUtf8("Hä")}),
        jsonRow({"Start", "H", "10:15:03", 0}),
        jsonRow({"Zwischenzeit", 1, "H", "0.41.23", "Runde", "0.41.23"}),
        QJsonArray(),
        jsonRow({"Preisgeld:", 25.5, QString::fromUtf8("€"), "=SUMME(A1:A9)", "+49", "-3", "@Kasse",
                 "=1+2"}),
        jsonRow({"Stopp", "H", "1.05.43"}),
    };
    const QJsonArray rows = sheet.value(QStringLiteral("rows")).toArray();
    // Stops on a different row count, so the loop below compares existing rows.
    ASSERT_EQ(rows.size(), expected.size());
    for (qsizetype row = 0; row < rows.size(); ++row)
        EXPECT_EQ(rows.at(row), expected.at(row)) << "row " << row + 1;
    EXPECT_EQ(sheet.value(QStringLiteral("types")).toArray(),
              (QJsonArray{QStringLiteral("n"), QStringLiteral("s")}));
    // Only the number cells appear here: 7 in B1, 0,00 in D2, 1 in B3 and 25,50 in B5.
    EXPECT_EQ(sheet.value(QStringLiteral("formats")).toObject(),
              (QJsonObject{{"B1", "0"}, {"D2", "0.00"}, {"B3", "0"}, {"B5", "0.00"}}))
        << "each number shows the decimals it was written with";
    // Two words start with "=", and both must arrive as text.
    EXPECT_FALSE(sheet.value(QStringLiteral("formulas")).toBool());
    const QJsonObject widths = sheet.value(QStringLiteral("widths")).toObject();
    EXPECT_NEAR(widths.value(QStringLiteral("A")).toDouble(), 14.0, 1.0)
        << "column A fitted to \"Zwischenzeit\"";
}

TEST_F(ExcelWorkbookTest, OnlyAWholePlainNumberBecomesANumber) {
    const struct {
        const char* word;
        QJsonValue cell;
    } cases[] = {
        {"12", 12},
        {"2,44", 2.44},
        {"0,94", 0.94},
        {"12,50", 12.5},
        {"123456789012345", 123456789012345.0},
        {"1234567890123456", "1234567890123456"}, // more digits than a number cell holds
        {"007", "007"},                           // a start number whose zeros count
        {"-3", "-3"},
        {"+4", "+4"},
        {"=5", "=5"},
        {"@6", "@6"},
        {"1e5", "1e5"},
        {"12.", "12."},
        {",5", ".5"},
        {"0x1F", "0x1F"},
        {"1.05,43", "1.05.43"},
        {"2,5,1", "2.5,1"},
        {"\u0661\u0662", "\u0661\u0662"}, // digits, but not the ones a spreadsheet reads
        {"\u00bd", "\u00bd"},
    };
    QStringList words;
    QJsonArray expected;
    // One pass fills the line and the expected cells, so word and cell share an index. No word
    // holds a blank, so each fills exactly one cell.
    for (const auto& c : cases) {
        words.append(QString::fromUtf8(c.word));
        expected.append(c.cell);
    }
    const QJsonObject sheet = exportAndRead({words.join(QLatin1Char(' '))});
    const QJsonArray cells = sheet.value(QStringLiteral("rows")).toArray().at(0).toArray();
    ASSERT_EQ(cells.size(), expected.size());
    for (qsizetype i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells.at(i), expected.at(i)) << cases[i].word;
}

TEST_F(ExcelWorkbookTest, AWorkbookGetsThePermissionsOfEveryOtherFileTheProgramWrites) {
    // With this mask a file asked for as 666 comes out as 640. The mask belongs to the whole
    // process, so the guard puts it back however the test ends.
    const mode_t previous = ::umask(027);
    const auto restore = qScopeGuard([previous] { ::umask(previous); });
    exportAndRead({QStringLiteral("Nr. 7")});
    const QString protocolFile = QDir(documents.path()).filePath(QStringLiteral("lauf.txt"));
    // Written under the same mask, as the measure for the workbook.
    ProtocolFile::write(protocolFile, {QStringLiteral("Nr. 7")});

    // Mode, owner and group: the two zeros mean that the test expects to run as root.
    EXPECT_EQ(fileStatus(workbook()), QStringLiteral("640 0 0"));
    EXPECT_EQ(fileStatus(workbook()), fileStatus(protocolFile));
}

} // namespace
