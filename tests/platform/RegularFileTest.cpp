/*
 * Checks that a path is judged by what it finally leads to before it is opened, with a German
 * reason on refusal, and that accepted files are read in bounded pieces from a moving position.
 */
#include "platform/RegularFile.h"

#include "support/FileBytes.h"
#include "support/NamedPipe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RegularFileTest : public ::testing::Test {
protected:
    QString pathOf(const char* name) const { return folder.filePath(QLatin1String(name)); }

    QTemporaryDir folder;
};

TEST_F(RegularFileTest, WhatIsNoRegularFileIsRefusedBeforeItIsOpened) {
    NamedPipe pipe(pathOf("pipe"));
    ASSERT_TRUE(pipe.created());
    ASSERT_TRUE(QFile::link(pathOf("pipe"), pathOf("link-to-pipe")));
    // /dev/zero never reaches an end, so a read without a limit would not finish.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), pathOf("link-to-zero")));
    QDir(folder.path()).mkdir(QStringLiteral("folder"));

    struct RefusalCase {
        const char* name;
        const char* reason;
    };
    for (const RefusalCase c : {
             RefusalCase{"pipe", "Ist eine benannte Pipe, keine gewöhnliche Datei"},
             RefusalCase{"link-to-pipe", "Ist eine benannte Pipe, keine gewöhnliche Datei"},
             RefusalCase{"link-to-zero", "Ist ein Gerät, keine gewöhnliche Datei"},
             RefusalCase{"folder", "Ist ein Verzeichnis"},
             RefusalCase{"missing", "Datei oder Verzeichnis nicht gefunden"},
         }) {
        // A refused file still answers read, with an empty result instead of data.
        RegularFile file(pathOf(c.name));
        EXPECT_FALSE(file.open()) << c.name;
        EXPECT_EQ(file.errorString(), QString::fromUtf8(c.reason)) << c.name;
        EXPECT_EQ(file.read(1024), QByteArray()) << c.name;
    }
    // Opening a pipe that has no writer would normally block, so the refusal must come from its
    // type alone.
    EXPECT_FALSE(pipe.wasOpened());
}

TEST_F(RegularFileTest, ReadsNoMoreThanAskedAndGoesOnWhereItStopped) {
    // Three megabytes and seven bytes, so the last piece is uneven; the marked first and last
    // bytes would expose a shifted or shortened read.
    QByteArray bytes(3 * 1024 * 1024 + 7, 'x');
    bytes[0] = 'a';
    bytes[bytes.size() - 1] = 'z';
    ASSERT_TRUE(writeBytes(pathOf("protocol.txt"), bytes));
    // Through a link as well: what counts is the file it leads to.
    ASSERT_TRUE(QFile::link(pathOf("protocol.txt"), pathOf("link")));

    RegularFile file(pathOf("link"));
    ASSERT_TRUE(file.open()) << file.errorString().toStdString();
    EXPECT_EQ(file.size(), bytes.size());
    EXPECT_EQ(file.read(1024 * 1024), bytes.first(1024 * 1024));
    EXPECT_FALSE(file.atEnd());
    // 2 MiB and 7 bytes remain here, far less than is asked for.
    EXPECT_EQ(file.read(1'000'000'000), bytes.sliced(1024 * 1024)) << "a limit beyond the end";
    EXPECT_TRUE(file.atEnd());
    EXPECT_EQ(file.read(10), QByteArray());
    EXPECT_TRUE(file.errorString().isEmpty());
}

} // namespace
