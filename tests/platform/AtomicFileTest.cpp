/*
 * Kills a write in a child process to get a real leftover, surrounds it with entries that merely
 * resemble one, and then cleans up from inside a second write. The folder is counted before the
 * look-alikes are added; its last listing shows at once what was removed, what stayed and that the
 * second write finished.
 */
#include "platform/AtomicFile.h"

#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    QString pathOf(const QString& name) const { return folder.filePath(name); }
    // Hidden is needed because the temporary names begin with a dot; the list is sorted so that it
    // can be compared with a sorted expectation.
    QStringList hiddenEntries() const {
        QStringList names =
            QDir(folder.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }

    // Declared before path, whose initializer already asks folder for its name.
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString path = pathOf(QStringLiteral("Kronalt-Sicherungsdatei.txt"));
};

TEST_F(AtomicFileTest, OnlyTheLeftoversOfKilledWritesAreRemoved) {
    ASSERT_TRUE(writeBytes(path, "old\r\n"));
    // A write killed with its content in the temporary file, before the rename.
    GTEST_FLAG_SET(death_test_style, "fast");
    // EXPECT_EXIT runs the statement in a child process, so the signal ends only the child and its
    // file stays for this one.
    EXPECT_EXIT(
        AtomicFile::replace(path, "new\r\n", AtomicFile::Links::Refuse, [] { ::raise(SIGKILL); }),
        ::testing::KilledBySignal(SIGKILL), "");
    const QStringList afterKill = hiddenEntries();
    ASSERT_EQ(afterKill.size(), 2) << afterKill.join(u' ').toStdString();

    // Look-alikes, none of them a temporary file of this file.
    const QString prefix = QStringLiteral(".Kronalt-Sicherungsdatei.txt.");
    QStringList foreign;
    // Seven characters after the prefix, a dash among six, no leading dot, and another file's
    // name: each misses the pattern in one way.
    for (const QString& name :
         {prefix + QStringLiteral("ABCDEFG"), prefix + QStringLiteral("AB-DEF"),
          prefix.mid(1) + QStringLiteral("ABCDEF"), QStringLiteral(".Kronalt.reg.ABCDEF")}) {
        ASSERT_TRUE(writeBytes(pathOf(name), "someone else's"));
        foreign.append(name);
    }
    ASSERT_TRUE(writeBytes(elsewhere.filePath(QStringLiteral("target")), "kept"));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("target")),
                            pathOf(prefix + QStringLiteral("LINK01"))));
    foreign.append(prefix + QStringLiteral("LINK01"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(prefix + QStringLiteral("DIR001")));
    foreign.append(prefix + QStringLiteral("DIR001"));
    // Giving a file away needs root, so this case is left out for other users.
    if (::geteuid() == 0) {
        // Another user's file of the pattern is that user's business.
        ASSERT_TRUE(writeBytes(pathOf(prefix + QStringLiteral("OTHER1")), "other user"));
        ASSERT_EQ(::chown(QFile::encodeName(pathOf(prefix + QStringLiteral("OTHER1"))).constData(),
                          65534, 65534),
                  0);
        foreign.append(prefix + QStringLiteral("OTHER1"));
    }

    // A start while another write is going: that writer's temporary file stays.
    int removedDuringTheWrite = -1;
    AtomicFile::replace(path, "live\r\n", AtomicFile::Links::Refuse,
                        [&] { removedDuringTheWrite = AtomicFile::removeLeftovers(path); });
    // One is the killed write's file; counting the running write's own file would give two.
    EXPECT_EQ(removedDuringTheWrite, 1);
    EXPECT_EQ(readBytes(path), "live\r\n");
    QStringList expected = foreign + QStringList{QStringLiteral("Kronalt-Sicherungsdatei.txt")};
    expected.sort();
    EXPECT_EQ(hiddenEntries(), expected);
    EXPECT_EQ(readBytes(elsewhere.filePath(QStringLiteral("target"))), "kept");
    EXPECT_EQ(AtomicFile::removeLeftovers(path), 0);
}

} // namespace
