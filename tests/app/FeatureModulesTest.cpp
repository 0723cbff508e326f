// The parts of the program that live in modules: the program starts without their
// libraries, and loads each module, beside it, at the part's first use.
#include "broker/BrokerModule.h"
#include "controls/print/PrintPreview.h"
#include "office/BuiltInAutomation.h"
#include "office/ServerInModule.h"
#include "office/excel/ExcelModule.h"
#include "platform/ModuleLoader.h"
#include "race/import/XlsxModule.h"
#include "race/output/RaceResultsModule.h"
#include "sound/output/ToneModule.h"
#include "support/FakePlatform.h"
#include "support/IndependentReader.h"
#include "web/LiveWebModule.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// Used in three ways below: as the file that ldd examines, as the process that imports a workbook,
// and as the path given to each ModuleLoader.
const QString program = QStringLiteral(KRONALT_PROGRAM);

// ldd also lists what the linked libraries need themselves, so a feature library fails the test
// even when it comes in indirectly. Libraries opened only at run time do not appear, which is why
// modules pass.
TEST(FeatureModules, TheProgramStartsWithoutTheLibrariesOfItsFeatures) {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {program});
    ASSERT_TRUE(ldd.waitForFinished(30'000));
    const QString loaded = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    // Shows that ldd gave a real list: with empty output, every check for an absent library below
    // would pass without proving anything.
    ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Widgets"))) << loaded.toStdString();
    // Not listed: Qt SQL, linked with the race commands; the SQLite driver itself is a
    // plugin that Qt loads when a race file is first opened.
    for (const char* library :
         {"libQt6PrintSupport", "libzip", "libcrypto", "libxlsxwriter", "libssl", "libQt6Network",
          "libQt6Multimedia", "libQt6HttpServer", "libQt6WebSockets", "libmosquitto", "libsecret",
          "libqrencode", "libminizip"})
        EXPECT_FALSE(loaded.contains(QLatin1String(library))) << library;
}

// The workbook is written by a Python script with openpyxl, so the reader is tested on a file that
// the program's own code did not make. The program then runs as a process of its own and has to
// find its module by itself.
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
    // The sheet has three rows, but the heading row is not a starter, so the count told is 2.
    EXPECT_TRUE(QString::fromLocal8Bit(import.readAllStandardOutput())
                    .startsWith(QStringLiteral("2 Teilnehmer")));
}

// Each module beside the program offers its interface in the version the program asks
// for: a module left from another build would be refused at the feature's first use.
template <ModuleInterface Interface>
std::pair<const char*, QString> offered(ModuleLoader& modules) {
    // Pairs the module's id, for the failure message, with the reason for refusing it; an empty
    // reason means that the factory was found.
    return {Interface::id, modules.factory<Interface>().why()};
}

TEST(FeatureModules, EachModuleOffersTheInterfaceTheProgramAsksFor) {
    ModuleLoader modules(program);
    // All modules are asked before the first check, and the checks are EXPECTs, so one refused
    // module does not hide the state of the others.
    const std::vector<std::pair<const char*, QString>> refusals = {
        offered<ToneModule>(modules),
        offered<LiveWebModule>(modules),
        offered<BrokerPublicationModule>(modules),
        offered<BrokerSubscriptionModule>(modules),
        offered<RaceResultsModule>(modules),
        offered<XlsxModule>(modules),
        offered<PrintPreviewModule>(modules),
        offered<ExcelModule>(modules)};
    for (const auto& [id, why] : refusals)
        EXPECT_TRUE(why.isEmpty()) << id << ": " << why.toStdString();
}

// Follows the server through its stages: registering it loads nothing, attaching fails without
// loading, and only create brings the module in.
TEST(FeatureModules, TheSpreadsheetServerComesFromItsModuleAtTheFirstStart) {
    QTemporaryDir documents;
    RecordingShell shell;
    ModuleLoader modules(program);
    // Runs when the server is first started, not here. It captures by reference, so the folder,
    // shell and loader are declared before it and outlive it; folder and report exist only during
    // the call.
    ServerInModule excel([&] {
        const QString folder = documents.path();
        const std::function<void(const QString&)> report = [](const QString&) {};
        return modules.make<ExcelModule>(&shell, &folder, &report);
    });
    BuiltInAutomation automation;
    const QString id = QString::fromLatin1(ExcelModule::programmaticId);
    excel.registerWith(automation, id);

    // Attaching asks for a server that is already running. It must throw and must not load the
    // module to find out, as the next check confirms.
    EXPECT_THROW(automation.attach(id), EAutomationError) << "nothing runs before a start";
    EXPECT_FALSE(excel.isLoaded());
    // The first create calls the function given to ServerInModule above, which loads the module
    // and makes the server.
    EXPECT_TRUE(automation.create(id) != nullptr);
    EXPECT_TRUE(excel.isLoaded());
}

// Declared, but no such module is built.
struct NotBuiltModule {
    KRONALT_MODULE_INTERFACE(NotBuiltModule, "kronalt-not-built", "de.kronalt.test.NotBuilt/1");
    using Factory = AutomationServer*();
};

TEST(FeatureModules, AMissingModuleIsAnAutomationErrorThatSaysWhy) {
    ModuleLoader modules(program);
    // Takes the same path as the spreadsheet server, but with a module that cannot be found.
    // Neither this line nor the registration fails; the error comes only with create.
    ServerInModule missing([&] { return modules.make<NotBuiltModule>(); });
    BuiltInAutomation automation;
    missing.registerWith(automation, QStringLiteral("Nothing.Application"));
    try {
        automation.create(QStringLiteral("Nothing.Application"));
        // Reached only if create returns instead of throwing.
        FAIL() << "no server without its module";
    } catch (const EAutomationError& error) {
        // The message has to carry the module name declared in NotBuiltModule, so that the reader
        // learns which module is missing.
        EXPECT_TRUE(
            QString::fromStdString(error.what()).contains(QStringLiteral("kronalt-not-built")))
            << error.what();
    }
}

} // namespace
