/*
 * Tests reading and writing a protocol as a Windows-1252 text file: line ends, characters, the
 * size limit, and above all that a write either replaces the file whole or leaves it as it was.
 * Most tests prepare or check the raw bytes directly, so that a mistake made alike by reader and
 * writer cannot cancel itself out. The function some tests pass to write runs after the new
 * content is written and before it takes the file's place, which lets them fail at just that
 * moment. Changing a file's owner, as the last tests do, needs root.
 */
#include "protocol/format/ProtocolFile.h"

#include "platform/Errors.h"
#include "support/FileBytes.h"
#include "support/FileStatus.h"
#include "support/NamedPipe.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// More than any file of these tests holds.
constexpr qint64 anySize = 1024 * 1024;

struct SplitCase {
    const char* text;
    QStringList lines;
};

// A line end closes a line and does not separate two: "a\r\n" is one line, "\r\n" one empty line
// and "" none. Text after the last line end still counts as a line, as in "a\r\nb".
TEST(ProtocolFileSplit, EveryKindOfLineEndEndsOneLine) {
    const SplitCase cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},   // LF then CR are two breaks
        {"a\r\r\nb", {"a", "", "b"}}, // a lone CR, then CR LF
        {"a\r\n\r\nb\n", {"a", "", "b"}},
    };
    // The text is printed percent-encoded, since its line ends would be invisible: "a\r\nb"
    // appears as a%0D%0Ab.
    for (const SplitCase& c : cases)
        EXPECT_EQ(ProtocolFile::splitLines(QString::fromLatin1(c.text)), c.lines)
            << "text: " << QByteArray(c.text).toPercentEncoding().constData();
}

class ProtocolFileTest : public ::testing::Test {
protected:
    QString pathOf(const QString& name) const { return folder.filePath(name); }

    // Has to be declared before path, whose initialiser already uses it: members are initialised
    // in the order of their declaration. The folder is removed with the fixture, so each test
    // begins with an empty one.
    QTemporaryDir folder;
    const QString path = pathOf(QStringLiteral("Kronalt-Sicherungsdatei.txt"));
};

// "ä", "ß", "€" and "„" as single Windows-1252 bytes.
const QByteArray specialBytes = "Z\xE4hler Stra\xDF"
                                "e \x80 \x84Lauf\x93";
// What specialBytes must read as. The euro sign and the quotation marks lie between 0x80 and 0x9F,
// where Windows-1252 differs from Latin-1, so a Latin-1 reader would fail on them.
const QString specialText = QStringLiteral("Zähler Straße € „Lauf“");

TEST_F(ProtocolFileTest, ReadsTheSameLinesWhateverTheLineEnds) {
    const QStringList expected = {QStringLiteral("1 Start 9.05,03"), specialText, QString(),
                                  QStringLiteral("Ende")};
    for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
        const QByteArray end(lineEnd);
        // The two line ends in a row make the empty third line; with "\r" they also show that
        // consecutive CRs are not taken as one.
        writeBytes(path, "1 Start 9.05,03" + end + specialBytes + end + end + "Ende" + end);
        EXPECT_EQ(ProtocolFile::read(path, anySize), expected)
            << "line end: " << end.toPercentEncoding().constData();
    }
}

// Omega has no place in Windows-1252 and becomes a question mark, while the character after it is
// kept. The loss is permanent: reading back gives "?!".
TEST_F(ProtocolFileTest, WritesWindows1252WithCrLfAfterEveryLine) {
    ProtocolFile::write(path, {specialText, QString(), QStringLiteral("Ω!")});
    EXPECT_EQ(readBytes(path), specialBytes + "\r\n\r\n?!\r\n");
    EXPECT_EQ(ProtocolFile::read(path, anySize),
              QStringList({specialText, QString(), QStringLiteral("?!")}));
}

// The old content shows that an empty protocol is really written, not skipped as nothing to do.
TEST_F(ProtocolFileTest, WritingNoLinesLeavesAnEmptyFile) {
    writeBytes(path, "old\r\n");
    ProtocolFile::write(path, {});
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(readBytes(path), QByteArray());
    EXPECT_EQ(ProtocolFile::read(path, anySize), QStringList());
}

TEST_F(ProtocolFileTest, ReadingAMissingFileNamesItAndGivesTheSystemsReason) {
    try {
        ProtocolFile::read(path, anySize);
        FAIL() << "no error";
    } catch (const EFileError& error) {
        // The exception carries its text in the local 8-bit encoding, so it is decoded before it
        // is compared.
        const QString message = QString::fromLocal8Bit(error.what());
        EXPECT_TRUE(message.contains(path)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Datei oder Verzeichnis nicht gefunden")))
            << message.toStdString();
    }
}

TEST_F(ProtocolFileTest, ReadsUpToItsLimitAndNothingOfALargerFile) {
    const QByteArray line = "H  Split :     1.05,43   1.    0,00\r\n";
    // The line has 35 characters and CR LF, 37 bytes, so the limit is 3700 bytes. A file of
    // exactly that size is still read; with one byte more, 3701, it is refused whole, not cut at
    // the limit.
    const qint64 limit = 100 * line.size();
    writeBytes(path, line.repeated(100));
    EXPECT_EQ(ProtocolFile::read(path, limit).size(), 100);

    writeBytes(path, line.repeated(100) + "x");
    try {
        ProtocolFile::read(path, limit);
        FAIL() << "read beyond the limit";
    } catch (const ProtocolFile::ETooLarge& error) {
        // Caught by its own type, so a different failure does not pass for the size check.
        const QString message = QString::fromLocal8Bit(error.what());
        EXPECT_TRUE(message.startsWith(QDir::toNativeSeparators(path))) << message.toStdString();
        // The limit of 3700 bytes is shown as 4 kB, not as 3.
        EXPECT_TRUE(message.contains(QStringLiteral("größer als 4 kB"))) << message.toStdString();
    }
}

// Opening a pipe for reading blocks until somebody opens it for writing, so the reader has to find
// out the kind of file before it opens it. A reader that tried first would hang here or be noticed
// by wasOpened.
TEST_F(ProtocolFileTest, APipeInTheFilesPlaceIsNamedAndNeverWaitedFor) {
    const NamedPipe pipe(path);
    ASSERT_TRUE(pipe.created());
    try {
        ProtocolFile::read(path, anySize);
        FAIL() << "a pipe read as a protocol";
    } catch (const EFileError& error) {
        EXPECT_EQ(QString::fromLocal8Bit(error.what()),
                  QDir::toNativeSeparators(path) +
                      QStringLiteral(": Ist eine benannte Pipe, keine gewöhnliche Datei"));
    }
    EXPECT_FALSE(pipe.wasOpened());
}

TEST_F(ProtocolFileTest, WriteFailuresNameTheFileAndGiveTheReason) {
    struct FailureCase {
        QString target;
        QString reason;
    };
    QDir(folder.path()).mkdir(QStringLiteral("occupied"));
    // The first target lies in a folder that does not exist: write reports that and does not
    // create the folder.
    const FailureCase cases[] = {
        {pathOf(QStringLiteral("missing-folder/Kronalt-Sicherungsdatei.txt")),
         QStringLiteral("Datei oder Verzeichnis nicht gefunden")},
        // A directory in the file's place: the rename could never succeed.
        {pathOf(QStringLiteral("occupied")), QStringLiteral("Ist ein Verzeichnis")},
    };
    for (const FailureCase& c : cases) {
        try {
            ProtocolFile::write(c.target, {QStringLiteral("line")});
            ADD_FAILURE() << "no error for " << c.target.toStdString();
        } catch (const EFileError& error) {
            const QString message = QString::fromLocal8Bit(error.what());
            EXPECT_TRUE(message.contains(c.target)) << message.toStdString();
            EXPECT_TRUE(message.contains(c.reason)) << message.toStdString();
        }
    }
    // The failed write must not have removed the directory to make room for the file.
    EXPECT_TRUE(QFileInfo(pathOf(QStringLiteral("occupied"))).isDir());
}

TEST_F(ProtocolFileTest, AFailureBeforeTheReplaceLeavesTheOldFileWholeAndNoTemporaryBehind) {
    const QByteArray old = "1 Start\r\n1 Stopp\r\n";
    writeBytes(path, old);
    // The exception thrown between writing and replacing reaches the caller, and the temporary
    // file has to be removed on the way.
    EXPECT_THROW(ProtocolFile::write(path, {QStringLiteral("new")}, ProtocolFile::Links::Refuse,
                                     [] { throw EFileError("interrupted"); }),
                 EFileError);
    EXPECT_EQ(readBytes(path), old);
    // Hidden files are listed too, so a temporary file whose name begins with a dot would be
    // found.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Kronalt-Sicherungsdatei.txt")});
}

TEST_F(ProtocolFileTest, ACrashDuringTheWriteLeavesTheOldFileWhole) {
    QByteArray old;
    for (int i = 1; i <= 1000; ++i)
        old += "Zeile " + QByteArray::number(i) + "\r\n";
    writeBytes(path, old);
    const QStringList replacement(5000, QStringLiteral("neue Zeile"));

    // The child process dies with the new content written but not yet in place: the
    // moment at which a write in place would have left a truncated protocol.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The "fast" style forks here, so the child works on this very file and the parent can check
    // it afterwards. The "threadsafe" style would run the test again in a new process with a
    // temporary folder of its own. Leftovers are not looked for, as abort runs no destructors.
    EXPECT_DEATH(
        ProtocolFile::write(path, replacement, ProtocolFile::Links::Refuse, [] { std::abort(); }),
        "");
    EXPECT_EQ(readBytes(path), old);

    // Without the crash the same write does replace the file.
    ProtocolFile::write(path, replacement);
    EXPECT_EQ(ProtocolFile::read(path, anySize), replacement);
}

// Windows-1252 assigns no character to these five bytes. They must map to something that maps back
// to the same byte, or reading and saving a file would turn them into question marks.
TEST_F(ProtocolFileTest, TheUndefinedBytesOfTheCodePageSurviveASave) {
    const QByteArray bytes = "Name \x81\x8D\x8F\x90\x9D\r\n";
    writeBytes(path, bytes);
    ProtocolFile::write(path, ProtocolFile::read(path, anySize));
    EXPECT_EQ(readBytes(path), bytes);
}

TEST_F(ProtocolFileTest, ALinkInTheFilesPlaceIsNeverWrittenThroughWhenRefused) {
    // A stand-in for a system file that the link points to.
    const QString target = pathOf(QStringLiteral("passwd"));
    const QByteArray targetBytes = "root:x:0:0:root:/root:/bin/bash\n";
    writeBytes(target, targetBytes);
    ASSERT_TRUE(QFile::link(target, path));

    try {
        ProtocolFile::write(path, {QStringLiteral("1 Start")}, ProtocolFile::Links::Refuse);
        FAIL() << "written through the link";
    } catch (const EFileError& error) {
        const QString message = QString::fromLocal8Bit(error.what());
        // The message names the link itself, the path the caller passed.
        EXPECT_TRUE(message.contains(path)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("symbolischer Link"))) << message.toStdString();
    }
    EXPECT_EQ(readBytes(target), targetBytes);
    EXPECT_TRUE(QFileInfo(path).isSymLink());

    // A file the user chose through a link replaces the link's target, and the link stays.
    ProtocolFile::write(path, {QStringLiteral("1 Start")});
    // Without the Links argument the link is followed: the new content is found in its target.
    EXPECT_EQ(readBytes(target), QByteArray("1 Start\r\n"));
    EXPECT_TRUE(QFileInfo(path).isSymLink());
}

TEST_F(ProtocolFileTest, AReplacedFileKeepsItsPermissions) {
    const QFile::Permissions ownerAndGroupRead =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    // On Unix permissions() also reports what the current user may do, in separate flags. The mask
    // leaves only owner, group and others, so the comparison does not depend on who runs the test.
    const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    writeBytes(path, "old\r\n");
    QFile::setPermissions(path, ownerAndGroupRead);
    ProtocolFile::write(path, {QStringLiteral("new")});
    EXPECT_EQ(QFile::permissions(path) & everyone, ownerAndGroupRead);
}

TEST_F(ProtocolFileTest, AFileThatMayNotBeWrittenIsNeitherReplacedNorChanged) {
    // The owner's number serves as the group's too. Where privileged is false, the write runs
    // without root's rights. The status reads as octal mode, user and group.
    struct ProtectedCase {
        const char* what;
        mode_t permissions;
        unsigned owner;
        bool privileged;
        QString expectedStatus;
    };
    const ProtectedCase cases[] = {
        // Nobody may write it: root honours that too, as the read-only attribute is.
        {"write-protected", 0444, 0, true, QStringLiteral("444 0 0")},
        // Another user's file in a folder this user may write: the rename alone would
        // have replaced it.
        {"another user's", 0644, nobody, false, QStringLiteral("644 65534 65534")},
    };
    for (const ProtectedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray old = "1 Start\r\n";
        ASSERT_TRUE(writeBytes(path, old));
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.permissions), 0);
        try {
            // Lives inside the try block, so it is gone by the time the checks and the removal
            // below run.
            std::optional<WithoutPrivileges> unprivileged;
            if (!c.privileged)
                unprivileged.emplace();
            ProtocolFile::write(path, {QStringLiteral("new")});
            ADD_FAILURE() << "replaced";
        } catch (const EFileError& error) {
            EXPECT_EQ(QString::fromLocal8Bit(error.what()),
                      QDir::toNativeSeparators(path) + QStringLiteral(": Keine Berechtigung"));
        }
        EXPECT_EQ(readBytes(path), old);
        EXPECT_EQ(fileStatus(path), c.expectedStatus);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
            << "no temporary file left";
        // Each pass needs a new file, without the owner and mode of the one before.
        ASSERT_TRUE(QFile::remove(path));
    }
}

// A file newly made by root would belong to root, so owner and group have to be carried over along
// with the mode.
TEST_F(ProtocolFileTest, AReplacedFileKeepsItsOwnerAndGroup) {
    ASSERT_TRUE(writeBytes(path, "old\r\n"));
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ProtocolFile::write(path, {QStringLiteral("new")});
    EXPECT_EQ(readBytes(path), QByteArray("new\r\n"));
    EXPECT_EQ(fileStatus(path), QStringLiteral("640 65534 65534"));
}

} // namespace
