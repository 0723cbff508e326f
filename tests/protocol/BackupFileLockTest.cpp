#include "protocol/BackupFileLock.h"

#include "support/FileBytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class BackupFileLockTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    const QString backup = folder.filePath(QStringLiteral("Kronalt-Sicherungsdatei.txt"));
};

TEST_F(BackupFileLockTest, ASecondInstanceOnTheSameFileIsToldWhichFileAndStops) {
    BackupFileLock first(backup);
    ASSERT_TRUE(first.tryLock());
    BackupFileLock second(backup);
    EXPECT_FALSE(second.tryLock());
    const QString message = second.alreadyRunningMessage();
    EXPECT_TRUE(message.contains(QStringLiteral("läuft bereits"))) << message.toStdString();
    EXPECT_TRUE(message.contains(backup)) << message.toStdString();

    // Another backup file is another instance's business.
    BackupFileLock elsewhere(folder.filePath(QStringLiteral("other/Kronalt-Sicherungsdatei.txt")));
    EXPECT_TRUE(elsewhere.tryLock());
}

TEST_F(BackupFileLockTest, TheLockOfAProcessThatNoLongerRunsIsTakenOver) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // The lock a killed instance left behind: its process id, program name and host.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    ASSERT_TRUE(writeBytes(folder.filePath(QStringLiteral("Kronalt-Sicherungsdatei.lock")),
                           QByteArray::number(child) + "\ntest_protocol\n" + host + "\n"));
    BackupFileLock lock(backup);
    EXPECT_TRUE(lock.tryLock());
}

} // namespace
