// The UUCP lock files that serial programs on Linux share.
#include "platform/serial/UucpLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString device = QStringLiteral("/dev/ttyUSB0");

// Gives each test two empty lock folders of its own, so the system's real lock folder is never
// touched. The helpers write and read lock files directly, playing the part of the other program.
class UucpLockTest : public ::testing::Test {
protected:
    QString lockPath(const QTemporaryDir& folder) const {
        return folder.path() + QStringLiteral("/LCK..ttyUSB0");
    }

    static void write(const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // A missing file reads as empty, so comparing with a pidText also fails when there is no lock
    // file.
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The text form is the number padded to ten columns plus a line feed: 1234 becomes six spaces,
    // the four digits and the line feed, 11 bytes.
    static QByteArray pidText(pid_t pid) {
        return QByteArray::number(pid).rightJustified(10, ' ') + '\n';
    }

    // A process id that surely runs no more.
    static pid_t deadProcess() {
        // The child leaves through _exit, which skips the exit handlers and buffered output it
        // inherited from the test program.
        const pid_t child = fork();
        if (child == 0)
            _exit(0);
        // Until it is waited for, an ended child stays as a zombie and its id still counts as
        // existing.
        waitpid(child, nullptr, 0);
        return child;
    }

    QTemporaryDir first;
    QTemporaryDir second;
    // Must stay below the two folders: members are initialised in order of declaration, and this
    // one needs their paths.
    UucpLocks locks{{first.path(), second.path()}};
};

TEST(UucpLockName, NamesTheDeviceBelowDev) {
    EXPECT_EQ(UucpLocks::lockName(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("LCK..ttyUSB0"));
    // A slash below /dev becomes an underscore, since the lock has to be a single file name.
    EXPECT_EQ(UucpLocks::lockName(QStringLiteral("/dev/pts/3")), QStringLiteral("LCK..pts_3"));
}

TEST_F(UucpLockTest, HeldLockCarriesOurProcessIdUntilReleased) {
    {
        // The lock lives as long as this object; the end of the block releases it and removes the
        // file.
        UucpLocks::Acquired acquired = locks.acquire(device);
        ASSERT_TRUE(acquired.lock);
        EXPECT_EQ(acquired.error, 0);
        EXPECT_EQ(read(lockPath(first)), pidText(getpid()));
        EXPECT_EQ(locks.holder(device), getpid());
        // Holding the lock ourselves is no exception: a second attempt from the same process is
        // refused too.
        EXPECT_EQ(locks.acquire(device).error, EBUSY) << "the same device twice";
    }
    EXPECT_FALSE(QFile::exists(lockPath(first)));
    EXPECT_EQ(locks.holder(device), 0);
}

TEST_F(UucpLockTest, LiveOwnerInAnyFolderKeepsTheDeviceBusy) {
    for (const bool inSecondFolder : {false, true}) {
        const QString path = lockPath(inSecondFolder ? second : first);
        write(path, pidText(1)); // init always runs
        EXPECT_EQ(locks.holder(device), 1);
        const UucpLocks::Acquired acquired = locks.acquire(device);
        EXPECT_FALSE(acquired.lock);
        EXPECT_EQ(acquired.error, EBUSY);
        EXPECT_EQ(read(path), pidText(1)) << "someone else's lock stays";
        // Otherwise the lock in the first folder would still be there in the second round and hide
        // whether the second folder is looked at.
        QFile::remove(path);
    }
}

TEST_F(UucpLockTest, StaleLocksAreRemovedAndTaken) {
    const pid_t dead = deadProcess();
    // Programs write the id either as text or as the raw bytes of a pid_t; both have to be
    // recognised as stale.
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"text form", pidText(dead)},
        {"binary form", QByteArray(reinterpret_cast<const char*>(&dead), sizeof dead)},
    };
    for (const auto& c : cases) {
        // The lock taken in the previous round was released at the end of its loop body, so each
        // form starts from a fresh file.
        write(lockPath(first), c.content);
        EXPECT_EQ(locks.holder(device), 0) << c.name;
        const UucpLocks::Acquired acquired = locks.acquire(device);
        ASSERT_TRUE(acquired.lock) << c.name;
        EXPECT_EQ(read(lockPath(first)), pidText(getpid())) << c.name;
    }
}

TEST_F(UucpLockTest, UnreadableLockJustCreatedIsTakenAsBusy) {
    write(lockPath(first), QByteArray()); // another program between create and write
    EXPECT_EQ(locks.acquire(device).error, EBUSY);
}

// A null lock has two meanings, told apart by error: EBUSY means keep off the device, 0 means go
// ahead without a lock.
TEST_F(UucpLockTest, WithoutWritableFolderTheDeviceIsUsedUnlocked) {
    const UucpLocks nowhere({first.path() + QStringLiteral("/missing")});
    const UucpLocks::Acquired acquired = nowhere.acquire(device);
    EXPECT_FALSE(acquired.lock);
    EXPECT_EQ(acquired.error, 0);
}

} // namespace
