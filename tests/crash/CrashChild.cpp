// The real main window on a folder of its own, with a fake tick counter and a fake
// serial device, for the crash test. "race <folder> <seed> <commands>" times a
// scripted race and ends the program regularly; the test kills it at a random
// instant. "race-large-key ..." does the same with a key file of nearly a megabyte,
// whose every write takes a while. "check <folder>" then starts the program on the
// same folder and checks that the backup holds a whole protocol the pane had at some
// moment, that the key file reads, and that no temporary file of a killed write
// outlives the start; it prints how many there were. Every protocol the pane has is
// logged (as a hash of its file bytes) before it can reach the backup.
// "race-file <folder> <seed> <commands>" times with a race file open, imports start
// lists of 2000 and 1500 rows into it (the --import command's own function) and sets
// statuses; "check" then opens that file too, which rolls back what a kill left half
// done, and starts the program on the folder and opens the race in it, as the operator
// does, which brings the protocol up to date from the race file; then the test reads the
// race file with sqlite3 and the backup with Python.
#include "app/KronaltApplication.h"
#include "app/SingleInstance.h"
#include "app/StartListImportCommand.h"
#include "app/TFormMain.h"
#include "controls/ErrorReport.h"
#include "features/race/RaceCommands.h"
#include "features/race/RaceFeature.h"
#include "platform/registry/FileRegistry.h"
#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryValues.h"
#include "protocol/BackupFileLock.h"
#include "protocol/ProtocolBackup.h"
#include "protocol/ProtocolPane.h"
#include "protocol/format/ProtocolFile.h"
#include "race/RaceFile.h"
#include "race/RaceFileSession.h"
#include "settings/SettingsKeyWriter.h"
#include "settings/StampTime.h"
#include "support/FakePlatform.h"
#include "support/FileBytes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTextDocument>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

class FolderLocation final : public ApplicationLocation {
public:
    explicit FolderLocation(QString folder) : folder_(std::move(folder)) {}
    QString executablePath() const override { return folder_ + QStringLiteral("/Kronalt"); }
    QString documentsFolder() const override { return folder_; }
    QString userDataHome() const override { return folder_ + QStringLiteral("/share"); }
    bool isWritableFolder(const QString&) const override { return true; }

private:
    QString folder_;
};

QByteArray hashOf(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

// Appends one line with a single write, so that a kill never leaves half a line.
void logState(const QString& logPath, const QByteArray& fileBytes) {
    const int log = ::open(QFile::encodeName(logPath).constData(),
                           O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    const QByteArray line = hashOf(fileBytes) + '\n';
    if (::write(log, line.constData(), std::size_t(line.size())) != line.size())
        std::abort();
    ::close(log);
}

struct Program {
    explicit Program(const QString& folder)
        : location(folder), registry(folder + QStringLiteral("/config")) {
        serialPorts.addPort(1);
    }
    Platform platform() {
        return Platform{ticks,    wallClock,   location,   shell,  help,
                        registry, serialPorts, automation, modules};
    }
    FakeTickCounter ticks;
    FakeWallClock wallClock;
    FolderLocation location;
    RecordingShell shell;
    RecordingHelpViewer help;
    FileRegistry registry;
    FakeSerialPorts serialPorts;
    RecordingAutomation automation;
    ModuleLoader modules{location.executablePath()};
};

const QString keyPath = QStringLiteral("\\Software\\Kronalt");
const QString keyName = QStringLiteral("HKEY_CURRENT_USER\\Software\\Kronalt");

// Nearly a megabyte of values besides the port, all written back at every write.
void makeLargeKeyFile(const QString& keyFile) {
    if (QFile::exists(keyFile))
        return;
    RegistryValues values;
    values.set(RegistryValue::dword(QStringLiteral("Port"), 1));
    for (int i = 0; i < 36'000; ++i)
        values.set(RegistryValue::dword(QStringLiteral("Notiz%1").arg(i, 5, 10, QLatin1Char('0')),
                                        std::uint32_t(i)));
    QDir().mkpath(QFileInfo(keyFile).path());
    if (!writeBytes(keyFile, RegistryFile::format(keyName, values)))
        std::abort();
}

// The temporary files of writes to the file, by AtomicFile's name pattern.
QStringList temporaryFilesOf(const QString& path) {
    const QFileInfo file(path);
    return QDir(file.path())
        .entryList({u'.' + file.fileName() + QStringLiteral(".??????")},
                   QDir::Files | QDir::Hidden | QDir::System);
}

// Two start lists told apart by their club, so that a list in the file shows whether
// it is one of them whole.
void makeStartLists(const QString& folder) {
    for (const auto& [name, rows] : {std::pair{"A", 2000}, std::pair{"B", 1500}}) {
        const QString path = folder + QStringLiteral("/liste-%1.csv").arg(QLatin1String(name));
        if (QFile::exists(path))
            continue;
        QByteArray csv = "Startnummer;Name;Vorname;Verein;Kategorie;Jahrgang\n";
        for (int row = 1; row <= rows; ++row)
            csv += QByteArray::number(row) + ";Name" + QByteArray::number(row) + ";Vorname;" +
                   name + ";H" + QByteArray::number(row % 7) + ";1990\n";
        if (!writeBytes(path, csv))
            std::abort();
    }
}

QString raceFileIn(const QString& folder) {
    return folder + QStringLiteral("/rennen.kronalt");
}

// The main window on the folder, the backup written under the program's lock. Every
// protocol the pane has is logged before the backup's writer can take it.
std::unique_ptr<TFormMain> startWindow(Program& program, BackupFileLock& lock,
                                       const QString& folder) {
    auto window = std::make_unique<TFormMain>(program.platform());
    window->backup().writeUnder(lock);
    window->show();
    const auto logPane = [&pane = window->protocol(),
                          logPath = folder + QStringLiteral("/states.log")] {
        logState(logPath, ProtocolFile::encode(pane.lines()));
    };
    logPane();
    QObject::connect(&window->protocol(), &ProtocolPane::textChanged, logPane);
    return window;
}

int race(const QString& folder, quint32 seed, int commands, bool largeKey, bool raceFile) {
    Program program(folder);
    const QString keyFile = program.registry.fileOfKey(keyPath);
    if (largeKey)
        makeLargeKeyFile(keyFile);
    // The program's own start: lock, leftovers, window.
    const auto lock = LockBackupFileOrTell(program.location);
    if (!lock)
        return 3;
    RemoveLeftoversOfKilledWrites(program.location, keyFile);
    const std::unique_ptr<TFormMain> started = startWindow(program, *lock, folder);
    TFormMain& window = *started;

    if (raceFile) {
        makeStartLists(folder);
        if (!QFile::exists(raceFileIn(folder)))
            CreateRaceSession(raceFileIn(folder), Race{.name = QStringLiteral("Crash"),
                                                       .date = QDate(2027, 1, 17),
                                                       .place = {},
                                                       .organiser = {},
                                                       .runCount = 2});
        if (!window.feature<RaceFeature>()->commands().openRace(raceFileIn(folder)))
            return 4;
    }

    QRandomGenerator random(seed);
    FakeSerialLine& barrier = program.serialPorts.line(1);
    bool dsr = false;
    for (int i = 0; i < commands; ++i) {
        program.ticks.advance(random.bounded(1, 5000));
        switch (random.bounded(raceFile ? 10 : 7)) {
        case 0:
            window.ui().mStart->trigger();
            break;
        case 1:
        case 2:
            window.ui().mLAP->trigger();
            break;
        case 3:
            window.ui().mStop->trigger();
            break;
        case 4:
            window.ui().mReset->trigger();
            break;
        case 5:
            dsr = !dsr;
            barrier.setDsr(dsr);
            break;
        case 6:
            // Through the window's one writer of the key, as the shutdown saves.
            window.settingsKey().saveSettings(window.settings());
            break;
        case 7:
            ImportStartListIntoRaceFile(folder + (random.bounded(2) == 0
                                                      ? QStringLiteral("/liste-A.csv")
                                                      : QStringLiteral("/liste-B.csv")),
                                        raceFileIn(folder));
            break;
        case 8:
        case 9:
            window.feature<RaceFeature>()->commands().setStatus(
                StatusEntry{.startNumber = int(random.bounded(1, 2001)),
                            .run = int(random.bounded(1, 3)),
                            .status = static_cast<RunStatus>(random.bounded(3)),
                            .reason = QStringLiteral("Grund %1").arg(i)});
            break;
        }
        QCoreApplication::processEvents();
    }
    // The regular end: the close question is not asked here, the shutdown runs.
    return 0;
}

int check(const QString& folder) {
    const QString backupPath = folder + QStringLiteral("/Kronalt-Sicherungsdatei.txt");
    QFile backup(backupPath);
    if (backup.exists()) {
        if (!backup.open(QIODevice::ReadOnly))
            return std::fprintf(stderr, "backup unreadable\n"), 1;
        const QByteArray hash = hashOf(backup.readAll());
        QFile log(folder + QStringLiteral("/states.log"));
        if (!log.open(QIODevice::ReadOnly) || !log.readAll().split('\n').contains(hash))
            return std::fprintf(stderr, "backup %s is no protocol the pane had\n",
                                hash.constData()),
                   1;
    }
    Program program(folder);
    const QString keyFile = program.registry.fileOfKey(keyPath);
    QFile key(keyFile);
    if (key.exists()) {
        if (!key.open(QIODevice::ReadOnly))
            return std::fprintf(stderr, "key file unreadable\n"), 1;
        // Whole, whatever instant the kill came: the settings a shutdown wrote, or, for
        // an instance killed before its first shutdown, at least the stamp of a START.
        const auto parsed = RegistryFile::parse(key.readAll(), keyName);
        if (!parsed.skipped.isEmpty() || (parsed.values.find(u"Port") == nullptr &&
                                          parsed.values.find(StampTimeValueName) == nullptr))
            return std::fprintf(stderr, "key file does not read\n"), 1;
    }
    // The program itself starts on the folder: the dead instance's lock is taken over,
    // and what its killed writes left is removed.
    const QStringList leftovers = temporaryFilesOf(backupPath) + temporaryFilesOf(keyFile);
    const auto lock = LockBackupFileOrTell(program.location);
    if (!lock)
        return std::fprintf(stderr, "lock of the killed instance not taken over\n"), 1;
    RemoveLeftoversOfKilledWrites(program.location, keyFile);
    if (const QStringList left = temporaryFilesOf(backupPath) + temporaryFilesOf(keyFile);
        !left.isEmpty())
        return std::fprintf(stderr, "temporary files outlive the start: %s\n",
                            qPrintable(left.join(u' '))),
               1;
    // A race file's next opening rolls back a change a kill left half done. Then the
    // program opens the race as the operator does, which brings the protocol up to date
    // from the race file; the window's end writes the backup a last time.
    if (QFile::exists(raceFileIn(folder))) {
        try {
            RaceFile::open(raceFileIn(folder))->startList();
        } catch (const ERaceFileError& error) {
            return std::fprintf(stderr, "race file: %s\n", error.what()), 1;
        }
    }
    qsizetype caughtUp = 0;
    if (QFile::exists(raceFileIn(folder))) {
        const std::unique_ptr<TFormMain> window = startWindow(program, *lock, folder);
        const qsizetype restored = window->protocol().lines().size();
        if (!window->feature<RaceFeature>()->commands().openRace(raceFileIn(folder)))
            return std::fprintf(stderr, "race file not opened\n"), 1;
        caughtUp = window->protocol().lines().size() - restored;
    }
    std::printf("leftovers %lld caught-up %lld\n", static_cast<long long>(leftovers.size()),
                static_cast<long long>(caughtUp));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    KronaltApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 &&
        (args[1] == u"race" || args[1] == u"race-large-key" || args[1] == u"race-file"))
        return race(args[2], args[3].toUInt(), args[4].toInt(), args[1] == u"race-large-key",
                    args[1] == u"race-file");
    if (args.size() == 3 && args[1] == u"check") {
        // No box waits for a click: what the program would report fails the check.
        bool reported = false;
        SetErrorReport([&reported](const QString& message) {
            std::fprintf(stderr, "reported: %s\n", qPrintable(message));
            reported = true;
        });
        const int failed = check(args[2]);
        return failed != 0 ? failed : int(reported);
    }
    std::fprintf(stderr, "usage: crash_child race|race-large-key|race-file <folder> <seed> "
                         "<commands> | "
                         "check <folder>\n");
    return 2;
}
