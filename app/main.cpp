#include "app/CommandLine.h"
#include "app/GermanQtTexts.h"
#include "app/InstanceActivation.h"
#include "app/KronaltApplication.h"
#include "app/RaceResultsCommand.h"
#include "app/ResultsBoard.h"
#include "app/SingleInstance.h"
#include "app/StartListImportCommand.h"
#include "app/SystemPlatform.h"
#include "app/TFormMain.h"
#include "controls/print/PrintPreview.h"
#include "features/race/RaceCommands.h"
#include "features/race/RaceFeature.h"
#include "platform/ModuleLoader.h"
#include "protocol/BackupFileLock.h"
#include "protocol/ProtocolBackup.h"
#include "race/import/StartListImport.h"
#include "race/import/XlsxModule.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtGlobal>
#include <cstdio>

namespace {

// The start list's import and the windows that print take these as functions; the
// program's come from their modules.
void HandOverModules(ModuleLoader& modules) {
    SetXlsxReader([&modules](const QByteArray& workbook, const SpreadsheetLimits& limits) {
        return XlsxModule::Read(modules, workbook, limits);
    });
    SetPrintPreview([&modules](QWidget& parent, const QString& name, const PaintPages& paint) {
        PrintPreviewModule::Show(modules, parent, name, paint);
    });
}

} // namespace

int main(int argc, char** argv) {
    KronaltApplication::setIdentity();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    CommandLine commandLine(QFileInfo(arguments.value(0)).fileName());
    if (const std::optional<QString> answer = commandLine.answerBeforeStart(arguments)) {
        std::fputs(answer->toLocal8Bit().constData(), stdout);
        return 0;
    }
    // An import needs no window and no display, only the application object that loads
    // the SQL driver.
    if (const std::optional<CommandLine::Import> import =
            commandLine.importBeforeStart(arguments)) {
        QCoreApplication core(argc, argv);
        SystemPlatform system;
        HandOverModules(system.platform().modules);
        const ImportOutcome outcome =
            ImportStartListIntoRaceFile(import->startList, import->raceFile);
        std::fputs(outcome.out.toLocal8Bit().constData(), stdout);
        std::fputs(outcome.err.toLocal8Bit().constData(), stderr);
        return outcome.exitCode;
    }
    if (const std::optional<CommandLine::Results> results =
            commandLine.resultsBeforeStart(arguments)) {
        QCoreApplication core(argc, argv);
        const ResultsOutcome outcome = PrintRaceResults(results->raceFile, results->format);
        std::fwrite(outcome.out.constData(), 1, std::size_t(outcome.out.size()), stdout);
        std::fputs(outcome.err.toLocal8Bit().constData(), stderr);
        return outcome.exitCode;
    }

    // The running display flushes a digit or two every 10 ms. Through X shared memory
    // each of those flushes waits for a round trip to the server (the server must have
    // read the pixels before they are painted again); sent with the request, a digit's
    // few kilobytes cost one write and no wait. Set before the connection opens; a
    // value the user exported wins.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    KronaltApplication app(argc, argv);
    InstallGermanQtTexts(app);
    if (const QString warning = commandLine.warningAfterQt(app.arguments()); !warning.isEmpty())
        std::fputs(warning.toLocal8Bit().constData(), stderr);
    SystemPlatform system;
    HandOverModules(system.platform().modules);
    if (const std::optional<QString> board = commandLine.boardAddress())
        return RunResultsBoard(*board, system.platform());
    const ApplicationLocation& location = system.platform().location;
    bool otherInFront = false;
    const auto backupLock = LockBackupFileOrTell(location, &otherInFront);
    if (!backupLock)
        return otherInFront ? 0 : 1;
    RemoveLeftoversOfKilledWrites(location, system.keyFile(SettingsKeyPath(location.baseName())));
    TFormMain FormMain(system.platform());
    FormMain.backup().writeUnder(*backupLock);
    const auto activation = BringToFrontOnSecondStart(location, FormMain);
    FormMain.show();
    // A race file named on the command line or double-clicked in the file manager.
    if (const QString raceFile = commandLine.raceFile(); !raceFile.isEmpty())
        FormMain.feature<RaceFeature>()->commands().openRace(raceFile);
    return app.exec();
}
