// The export end to end: the protocol through the conversion into the built-in
// spreadsheet server, the .xlsx it writes read back by openpyxl.
#include "office/BuiltInAutomation.h"
#include "office/excel/ExcelApplicationServer.h"
#include "protocol/ExcelExport.h"
#include "support/FakePlatform.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The first sheet of the workbook as openpyxl reads it.
QJsonObject readWithOpenpyxl(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral(KRONALT_SYSTEM_PYTHON),
                 {QStringLiteral(KRONALT_TEST_SOURCE_DIR "/read_xlsx.py"), path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        ADD_FAILURE() << reader.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

TEST(ExcelWorkbookTest, TheWorkbookHoldsTheProtocolsWordsRowByRowAsText) {
    const QStringList protocol = {
        QStringLiteral("Nr. 7  Name: Jürgen \"Jo\" Hä"),
        QStringLiteral("Start   H  10:15:03  0,00"),
        QStringLiteral("Zwischenzeit 1  H  0.41,23  Runde\t0.41,23"),
        QString(),
        QString::fromUtf8("Preisgeld: 25,50 € =SUMME(A1:A9) +49 -3 @Kasse =1+2"),
        QStringLiteral("Stopp   H  1.05,43"),
    };
    QTemporaryDir documents;
    RecordingShell shell;
    QStringList failures;
    ExcelApplicationServer server(
        shell, documents.path(), [&failures](const QString& message) { failures.append(message); });
    BuiltInAutomation automation;
    server.registerWith(automation);
    QObject owner;

    ExportProtocolToExcel(protocol, automation, &owner);

    ASSERT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    const QString workbook = QDir(documents.path()).filePath(QStringLiteral("Mappe1.xlsx"));
    const QJsonObject sheet = readWithOpenpyxl(workbook);
    const QJsonArray rows = sheet.value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), protocol.size());
    for (qsizetype row = 0; row < protocol.size(); ++row) {
        QStringList cells;
        for (const QJsonValue& cell : rows.at(row).toArray())
            cells.append(cell.toString());
        EXPECT_EQ(cells, ExcelCellTexts(protocol.at(row))) << "row " << row + 1;
    }
    EXPECT_EQ(sheet.value(QStringLiteral("types")).toArray(), QJsonArray{QStringLiteral("s")})
        << "every cell a string";
    EXPECT_FALSE(sheet.value(QStringLiteral("formulas")).toBool());
    const QJsonObject widths = sheet.value(QStringLiteral("widths")).toObject();
    EXPECT_NEAR(widths.value(QStringLiteral("A")).toDouble(), 14.0, 1.0)
        << "column A fitted to \"Zwischenzeit\"";
}

} // namespace
