// The program killed with SIGKILL at random instants during a scripted race and
// during its shutdown; after every kill a new instance on the same folder must find
// a whole protocol that the pane had at some moment, and a key file that reads; with a
// race file open, the race file and the backup agreeing once the race is opened again.
#include "support/IndependentReader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

int killCount() {
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("KRONALT_CRASH_KILLS", &ok);
    return ok ? count : 10;
}

QString child() {
    return QStringLiteral(KRONALT_CRASH_CHILD);
}

// Starts the child with `arguments`, kills it at a random real instant between `fromMs`
// and `toMs` after the start (the kill must hit the program anywhere), then lets the
// next start of the program check what it finds in `folder`; gives what the check
// printed.
QString killAtRandomThenCheck(const QStringList& arguments, const QString& folder,
                              QRandomGenerator& random, int fromMs, int toMs) {
    QProcess racer;
    racer.start(child(), arguments);
    if (!racer.waitForStarted()) {
        ADD_FAILURE() << "the child did not start";
        return {};
    }
    QThread::msleep(random.bounded(fromMs, toMs));
    racer.kill();
    racer.waitForFinished();

    QProcess checker;
    checker.start(child(), {QStringLiteral("check"), folder});
    if (!checker.waitForFinished(60'000)) {
        ADD_FAILURE() << "the check did not end";
        return {};
    }
    EXPECT_EQ(checker.exitCode(), 0) << checker.readAllStandardError().toStdString();
    return QString::fromLatin1(checker.readAllStandardOutput());
}

// A count the check printed after its name ("leftovers 2 caught-up 3").
int printedCount(const QString& printed, QStringView name) {
    const QStringList words = printed.split(u' ', Qt::SkipEmptyParts);
    const qsizetype at = words.indexOf(name);
    return at >= 0 && at + 1 < words.size() ? words[at + 1].trimmed().toInt() : 0;
}

TEST(CrashTest, EveryKillLeavesAWholeProtocolAndAReadableKey) {
    QTemporaryDir folder;
    QRandomGenerator random(20261216);
    for (int kill = 0; kill < killCount(); ++kill) {
        SCOPED_TRACE(kill);
        // Every other race is short, so that the kill often lands in the shutdown.
        const int commands = kill % 2 == 0 ? 400 : 20;
        killAtRandomThenCheck({QStringLiteral("race"), folder.path(), QString::number(kill),
                               QString::number(commands)},
                              folder.path(), random, 50, 700);
        if (HasFailure())
            return;
    }
}

// What sqlite3 says of the race file the killed program had open: intact, and its
// start list one of the two imported ones whole, or none.
void expectRaceFileWhole(const QString& folder) {
    const QString file = folder + QStringLiteral("/rennen.kronalt");
    const auto sqlite3 = [&file](const char* query) {
        return RunIndependentReader(QStringLiteral("sqlite3"),
                                    {QStringLiteral("-readonly"), file, QString::fromLatin1(query)})
            .trimmed();
    };
    EXPECT_EQ(sqlite3("PRAGMA integrity_check"), QStringLiteral("ok"));
    const QString list = sqlite3("SELECT count(*), count(DISTINCT club), ifnull(min(club), '-') "
                                 "FROM start_list");
    EXPECT_TRUE(list == u"0|0|-" || list == u"2000|1|A" || list == u"1500|1|B")
        << list.toStdString();
    EXPECT_EQ(sqlite3("SELECT count(*) FROM status WHERE status NOT IN ('DNS', 'DNF', 'DSQ') "
                      "OR reason NOT LIKE 'Grund %'"),
              QStringLiteral("0"));
}

// The race file and the backup after the next start: the backup's lines are the record's
// lines, in their order, and nothing else. The folder's protocol began with the race (the
// child opens it before its first command, and nothing else writes into it), so a line of
// the record missing from the backup, one twice in it, or one in it the record lacks
// fails alike.
void expectBackupHoldsTheRecord(const QString& folder) {
    const QString backup = folder + QStringLiteral("/Kronalt-Sicherungsdatei.txt");
    EXPECT_EQ(QFile::exists(backup) ? ProtocolFileLines(backup) : QStringList(),
              RaceRecordLines(folder + QStringLiteral("/rennen.kronalt")));
}

// Kills while a race file is open: during imports of start lists of 2000 and 1500
// rows, during status changes and during timing. After each the program's next start
// finds its protocol whole, and sqlite3 finds the race file intact, with one of the
// two start lists whole. The race file is never behind the backup: it takes each line
// first, and the next opening of the race brings the protocol up to date from it, so
// that then the two agree.
TEST(CrashTest, KillsDuringImportsAndStatusChangesLeaveTheRaceFileWhole) {
    QTemporaryDir folder;
    QRandomGenerator random(20261218);
    int caughtUp = 0;
    for (int kill = 0; kill < killCount(); ++kill) {
        SCOPED_TRACE(kill);
        caughtUp +=
            printedCount(killAtRandomThenCheck({QStringLiteral("race-file"), folder.path(),
                                                QString::number(kill), QStringLiteral("400")},
                                               folder.path(), random, 200, 1500),
                         u"caught-up");
        if (QFile::exists(folder.filePath(QStringLiteral("rennen.kronalt")))) {
            expectRaceFileWhole(folder.path());
            expectBackupHoldsTheRecord(folder.path());
        }
        if (HasFailure())
            return;
    }
    // How many lines the openings put back: a kill that hits no backup write leaves none.
    RecordProperty("lines_caught_up", caughtUp);
    std::printf("lines of the race file put back into the protocol at restarts: %d\n", caughtUp);
}

// Whether a write of the key file is going: its temporary file is there.
bool keyFileWriteGoing(const QString& folder) {
    return !QDir(folder + QStringLiteral("/config/Software"))
                .entryList({QStringLiteral(".Kronalt.reg.??????")},
                           QDir::Files | QDir::Hidden | QDir::System)
                .isEmpty();
}

// The program killed in the middle of writing a key file of nearly a megabyte (or,
// should no write be seen, at a random instant): after every kill the next start
// leaves no temporary file behind, and finds a whole backup and a key that reads.
TEST(CrashTest, KillsDuringASlowKeyFileWriteLeaveNoTemporaryFileAfterARestart) {
    QTemporaryDir folder;
    QRandomGenerator random(20261217);
    int leftovers = 0;
    for (int kill = 0; kill < killCount(); ++kill) {
        SCOPED_TRACE(kill);
        QProcess racer;
        racer.start(child(), {QStringLiteral("race-large-key"), folder.path(),
                              QString::number(kill), QStringLiteral("100000")});
        ASSERT_TRUE(racer.waitForStarted());
        // Some writes go by first, so that the kill lands in any of them.
        QThread::msleep(random.bounded(100, 600));
        const QDeadlineTimer patience(5000);
        while (!keyFileWriteGoing(folder.path()) && !patience.hasExpired())
            QThread::usleep(200);
        racer.kill();
        racer.waitForFinished();

        QProcess checker;
        checker.start(child(), {QStringLiteral("check"), folder.path()});
        ASSERT_TRUE(checker.waitForFinished(60'000));
        EXPECT_EQ(checker.exitCode(), 0) << checker.readAllStandardError().toStdString();
        if (HasFailure())
            return;
        leftovers +=
            printedCount(QString::fromLatin1(checker.readAllStandardOutput()), u"leftovers");
    }
    // How many kills hit a write: on a loaded machine a kill may come too late for all.
    RecordProperty("leftovers_removed", leftovers);
    std::printf("temporary files of killed writes removed at restarts: %d\n", leftovers);
}

} // namespace
