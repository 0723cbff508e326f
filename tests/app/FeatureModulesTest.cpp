// The parts of the program that live in modules: the program starts without their
// libraries, and loads each module, beside it, at the part's first use.
#include "controls/print/PrintPreview.h"
#include "office/BuiltInAutomation.h"
#include "office/ServerInModule.h"
#include "office/excel/ExcelModule.h"
#include "platform/FeatureModule.h"
#include "support/FakePlatform.h"
#include "support/IndependentReader.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString program = QStringLiteral(KRONALT_PROGRAM);

TEST(FeatureModules, TheProgramStartsWithoutTheLibrariesOfItsFeatures) {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {program});
    ASSERT_TRUE(ldd.waitForFinished(30'000));
    const QString loaded = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Widgets"))) << loaded.toStdString();
    // Not listed: Qt SQL, linked with the race commands; the SQLite driver itself is a
    // plugin that Qt loads when a race file is first opened.
    for (const char* library :
         {"libQt6PrintSupport", "libzip", "libcrypto", "libxlsxwriter", "libssl", "libQt6Network",
          "libQt6Multimedia", "libQt6HttpServer", "libQt6WebSockets", "libmosquitto", "libsecret",
          "libqrencode", "libminizip"})
        EXPECT_FALSE(loaded.contains(QLatin1String(library))) << library;
}

TEST(FeatureModules, TheProgramReadsAWorkbookThroughItsModule) {
    QTemporaryDir folder;
    const QString workbook = folder.filePath(QStringLiteral("liste.xlsx"));
    RunIndependentReader(
        QStringLiteral(KRONALT_SYSTEM_PYTHON),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, openpyxl\n"
                        "book = openpyxl.Workbook()\n"
                        "sheet = book.active\n"
                        "sheet.append(['Startnummer', 'Name', 'Vorname', 'Klasse'])\n"
                        "sheet.append([7, 'Müller', 'Anna', 'Damen'])\n"
                        "sheet.append([12, 'Weiß', 'Jörg', 'Herren'])\n"
                        "book.save(sys.argv[1])\n"),
         workbook});
    QProcess import;
    import.start(program, {QStringLiteral("--import"), workbook,
                           folder.filePath(QStringLiteral("rennen.kronalt"))});
    ASSERT_TRUE(import.waitForFinished(30'000));
    EXPECT_EQ(import.exitCode(), 0) << import.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromLocal8Bit(import.readAllStandardOutput())
                    .startsWith(QStringLiteral("2 Teilnehmer")));
}

TEST(FeatureModules, ThePrintPreviewIsInItsModule) {
    FeatureModule module(QString::fromLatin1(PrintPreviewModule::name), program);
    EXPECT_NE(module.function<PrintPreviewModule::Factory>(PrintPreviewModule::factory), nullptr)
        << module.errorString().toStdString();
}

TEST(FeatureModules, TheSpreadsheetServerComesFromItsModuleAtTheFirstStart) {
    QTemporaryDir documents;
    RecordingShell shell;
    FeatureModule module(QString::fromLatin1(ExcelModule::name), program);
    ServerInModule excel([&](QString& why) -> std::unique_ptr<AutomationServer> {
        const auto make = module.function<ExcelModule::Factory>(ExcelModule::factory);
        if (make == nullptr) {
            why = module.errorString();
            return nullptr;
        }
        const QString folder = documents.path();
        const std::function<void(const QString&)> report = [](const QString&) {};
        return std::unique_ptr<AutomationServer>(make(&shell, &folder, &report));
    });
    BuiltInAutomation automation;
    const QString id = QString::fromLatin1(ExcelModule::programmaticId);
    excel.registerWith(automation, id);

    EXPECT_THROW(automation.attach(id), EAutomationError) << "nothing runs before a start";
    EXPECT_FALSE(excel.isLoaded());
    EXPECT_TRUE(automation.create(id) != nullptr);
    EXPECT_TRUE(excel.isLoaded());
}

TEST(FeatureModules, AMissingModuleIsAnAutomationErrorThatSaysWhy) {
    FeatureModule module(QStringLiteral("kronalt-not-built"), program);
    ServerInModule missing([&](QString& why) -> std::unique_ptr<AutomationServer> {
        if (module.function<void (*)()>("KronaltCreateNothing") == nullptr)
            why = module.errorString();
        return nullptr;
    });
    BuiltInAutomation automation;
    missing.registerWith(automation, QStringLiteral("Nothing.Application"));
    try {
        automation.create(QStringLiteral("Nothing.Application"));
        FAIL() << "no server without its module";
    } catch (const EAutomationError& error) {
        EXPECT_TRUE(
            QString::fromStdString(error.what()).contains(QStringLiteral("kronalt-not-built")))
            << error.what();
    }
}

TEST(FeatureModules, AnInstalledProgramFindsItsModulesUnderLib) {
    const QStringList places = FeatureModule::candidatePaths(QStringLiteral("kronalt-web"),
                                                             QStringLiteral("/usr/bin/kronalt"));
    EXPECT_EQ(places, (QStringList{QStringLiteral("/usr/bin/libkronalt-web.so"),
                                   QStringLiteral("/usr/lib/kronalt/libkronalt-web.so")}));
}

} // namespace
