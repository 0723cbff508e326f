#include "protocol/BackupFileLock.h"

#include "platform/Errors.h"
#include "protocol/BackupFile.h"
#include "support/FileBytes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class BackupFileLockTest : public ::testing::Test {
protected:
    // Another instance on this machine: the same runtime folder.
    std::unique_ptr<BackupFileLock> instance() const {
        return std::make_unique<BackupFileLock>(backup, runtime.path());
    }
    // An instance on another machine that shares the folder: its own runtime folder.
    std::unique_ptr<BackupFileLock> instanceElsewhere() const {
        return std::make_unique<BackupFileLock>(backup, otherMachine.path());
    }
    // A backup write of the instance, as its writer thread does it.
    static void writeBackup(BackupFile& file, BackupFileLock& lock) {
        file.writeUnder(lock);
        file.write("1 Anna\r\n", QDateTime::currentDateTime());
    }

    QTemporaryDir folder;
    QTemporaryDir runtime;
    QTemporaryDir otherMachine;
    const QString dataFolder = folder.filePath(QStringLiteral("data/"));
    const QString backup = dataFolder + QStringLiteral("Kronalt-Sicherungsdatei.txt");
    const QString lockFile = dataFolder + QStringLiteral("Kronalt-Sicherungsdatei.lock");
};

TEST_F(BackupFileLockTest, ASecondInstanceOnTheSameFileIsToldWhichFileAndStops) {
    const auto first = instance();
    ASSERT_TRUE(first->tryLock());
    EXPECT_TRUE(QFile::exists(lockFile));
    for (const auto& second : {instance(), instanceElsewhere()}) {
        EXPECT_FALSE(second->tryLock());
        const QString message = second->alreadyRunningMessage();
        EXPECT_TRUE(message.contains(QStringLiteral("läuft bereits"))) << message.toStdString();
        EXPECT_TRUE(message.contains(backup)) << message.toStdString();
    }

    // Another backup file is another instance's business.
    BackupFileLock elsewhere(folder.filePath(QStringLiteral("other/Kronalt-Sicherungsdatei.txt")),
                             runtime.path());
    EXPECT_TRUE(elsewhere.tryLock());
}

TEST_F(BackupFileLockTest, TheLockOfAProcessThatNoLongerRunsIsTakenOver) {
    // Killed while holding both locks: the files stay, the locks go with the process.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            const auto killed = instance();
            if (killed->tryLock())
                ::raise(SIGKILL);
            ::_exit(1);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    ASSERT_TRUE(QFile::exists(lockFile));
    EXPECT_TRUE(instance()->tryLock());

    // The lock file an earlier version left, naming a process that has ended.
    QDir().mkpath(dataFolder);
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    ASSERT_TRUE(
        writeBytes(lockFile, QByteArray::number(child) + "\ntest_protocol\n" + host + "\n"));
    EXPECT_TRUE(instance()->tryLock());
}

TEST_F(BackupFileLockTest, TheLockHoldsWhileTheFolderIsGoneAndReturnsWithIt) {
    const auto first = instance();
    ASSERT_TRUE(first->tryLock());
    ASSERT_TRUE(QDir(dataFolder).removeRecursively());
    EXPECT_FALSE(instance()->tryLock());

    // The next backup write makes the folder again, and the lock file with it.
    BackupFile file(dataFolder);
    writeBackup(file, *first);
    EXPECT_TRUE(QFile::exists(lockFile));
    EXPECT_FALSE(instanceElsewhere()->tryLock());
    EXPECT_EQ(readBytes(backup), "1 Anna\r\n");
}

TEST_F(BackupFileLockTest, AnInstanceThatLostItsLockFileDoesNotWriteOverTheNewHolders) {
    const auto first = instance();
    ASSERT_TRUE(first->tryLock());
    ASSERT_TRUE(QDir(dataFolder).removeRecursively());
    // Another machine sharing the folder starts meanwhile and writes its runs.
    const auto second = instanceElsewhere();
    ASSERT_TRUE(second->tryLock());
    ASSERT_TRUE(writeBytes(backup, "2 Bert\r\n"));

    BackupFile file(dataFolder);
    try {
        writeBackup(file, *first);
        FAIL() << "written over the other instance's backup";
    } catch (const EFileError& error) {
        EXPECT_TRUE(
            QString::fromLocal8Bit(error.what()).contains(QStringLiteral("anderes Programm")))
            << error.what();
    }
    EXPECT_EQ(readBytes(backup), "2 Bert\r\n");
}

TEST_F(BackupFileLockTest, WhereNoLockFileCanBeMadeASecondInstanceIsStillRefused) {
    struct Obstacle {
        const char* what;
        std::function<void()> put;
        std::function<void()> remove;
        bool rootWritesThere = false; // root writes into a read-only folder all the same
    };
    const Obstacle obstacles[] = {
        {"a folder in the lock file's place", [this] { QDir().mkpath(lockFile); },
         [this] { QDir(lockFile).removeRecursively(); }},
        {"a read-only data folder",
         [this] {
             QDir().mkpath(dataFolder);
             QFile::setPermissions(dataFolder, QFile::ReadOwner | QFile::ExeOwner);
         },
         [this] {
             QFile::setPermissions(dataFolder,
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
         },
         true},
    };
    for (const Obstacle& obstacle : obstacles) {
        SCOPED_TRACE(obstacle.what);
        if (obstacle.rootWritesThere && ::geteuid() == 0)
            continue;
        obstacle.put();
        const auto first = instance();
        EXPECT_TRUE(first->tryLock()) << "the first instance runs";
        EXPECT_FALSE(instance()->tryLock());

        // Once the folder takes files again, the next backup write takes the lock file.
        obstacle.remove();
        BackupFile file(dataFolder);
        writeBackup(file, *first);
        EXPECT_TRUE(QFileInfo(lockFile).isFile());
        EXPECT_FALSE(instanceElsewhere()->tryLock());
    }
}

} // namespace
