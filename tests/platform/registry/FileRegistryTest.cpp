/*
 * Exercises a registry key kept as a text file in the .reg export form, comparing the exact bytes
 * on disk as well as the values read back. A test usually puts a key file in place or lets the
 * registry create one, opens the key, reads or writes through it, and opens it again to see what
 * was really stored. Damaged, oversized, unreadable and linked files follow the same path, with
 * the key's problem text as a further result. The helper classes change process-wide state, the
 * file size limit and standard error, and put it back when they go out of scope.
 */
#include "platform/registry/FileRegistry.h"

#include "support/FileBytes.h"
#include "support/IndependentReader.h"
#include "support/WithoutPrivileges.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QString keyPath = QStringLiteral("\\Software\\Kronalt");
const QString keyName = QStringLiteral("HKEY_CURRENT_USER\\Software\\Kronalt");
// What a new key file holds before its first value; the expectations below append their lines to
// it. Its line ends are CRLF.
const QByteArray keyHead = "Windows Registry Editor Version 5.00\r\n"
                           "\r\n"
                           "[HKEY_CURRENT_USER\\Software\\Kronalt]\r\n";

// Regular files may not grow beyond `bytes`, as on a full disk: a write past the
// limit fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    // Both old settings are saved before they are replaced, and the signal is ignored before the
    // limit drops. Only the soft limit is lowered: a process without privileges could not raise a
    // lowered hard limit again.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit goes back first, so that the signal's former handling returns only when no write
    // can run into the small limit.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// Everything written to standard error while it lives, taken from the descriptor, so
// that what the code prints with stdio is caught as well.
class StandardErrorCapture {
public:
    // Text still buffered is flushed to the old target first, so it does not end up in the
    // capture. The duplicate descriptor keeps that target open until the destructor.
    StandardErrorCapture() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        if (!file_.open() || ::dup2(file_.handle(), STDERR_FILENO) < 0)
            ADD_FAILURE() << "standard error not captured";
    }
    // Flushed while the descriptor still leads to the file, or late output would appear on the
    // real standard error. The temporary file is a member and so outlives this body.
    ~StandardErrorCapture() {
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Reads by file name, so the position where further output is written does not move.
    QByteArray text() const {
        std::fflush(stderr);
        return readBytes(file_.fileName());
    }

private:
    QTemporaryFile file_;
    int saved_ = -1;
};

class FileRegistryTest : public ::testing::Test {
protected:
    // The key path's parts become folders below this root and the last one a .reg file:
    // \Software\Kronalt is stored in Software/Kronalt.reg.
    QString root() const { return folder.path() + QStringLiteral("/HKEY_CURRENT_USER"); }
    QString keyFolder() const { return root() + QStringLiteral("/Software"); }
    QString keyFile() const { return keyFolder() + QStringLiteral("/Kronalt.reg"); }
    // Every entry of the key's folder whose name matches, hidden ones too.
    QStringList keyFolderFiles(const QString& pattern) const {
        return QDir(keyFolder())
            .entryList({pattern},
                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    void putKeyFile(const QByteArray& contents) const {
        QDir().mkpath(QFileInfo(keyFile()).path());
        QFile file(keyFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    QByteArray keyFileContents() const {
        QFile file(keyFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Gives a new key object at each call, so reading through open() shows what the file holds and
    // not what another key object remembers. Null when the key does not exist and may not be
    // created.
    std::unique_ptr<RegistryKey> open(RegistryOpenMode mode = RegistryOpenMode::ExistingOnly) {
        return registry.openKey(keyPath, mode);
    }

    // Declared before registry, whose root is built from this folder's path.
    QTemporaryDir folder;
    FileRegistry registry{root()};
};

TEST_F(FileRegistryTest, KeyIsCreatedOnlyWhenAsked) {
    EXPECT_EQ(registry.fileOfKey(keyPath), keyFile());
    EXPECT_FALSE(open(RegistryOpenMode::ExistingOnly));
    EXPECT_FALSE(QFile::exists(keyFile()));

    EXPECT_TRUE(open(RegistryOpenMode::CreateIfMissing));
    EXPECT_EQ(keyFileContents(), keyHead);
    EXPECT_TRUE(open(RegistryOpenMode::ExistingOnly));
}

TEST_F(FileRegistryTest, WritesTheExportFormInWritingOrder) {
    const auto key = open(RegistryOpenMode::CreateIfMissing);
    key->writeDword(u"Port", 2);
    key->writeDouble(u"StampTime", 1.5);
    // Names match without regard to case: this replaces Port in its old place and keeps the first
    // spelling. 258 is 0x102, written as eight hex digits.
    key->writeDword(u"port", 258);

    // 1.5 is 3FF8000000000000 as a 64-bit floating-point number; its bytes are written lowest
    // first, hence f8,3f at the end.
    EXPECT_EQ(keyFileContents(), keyHead + "\"Port\"=dword:00000102\r\n"
                                           "\"StampTime\"=hex:00,00,00,00,00,00,f8,3f\r\n");
    EXPECT_EQ(open()->readDword(u"Port"), 258u);
    EXPECT_EQ(open()->readDouble(u"StampTime"), 1.5);
}

// Text as a registry export writes it: quoted with its backslashes and quotes escaped,
// or as hex(1) where a quoted line could not carry it (a line break); written together
// with numbers as one replacement of the file.
TEST_F(FileRegistryTest, TextIsWrittenQuotedOrAsHexWithNumbersInOneChange) {
    const auto key = open(RegistryOpenMode::CreateIfMissing);
    const QString path = QStringLiteral("C:\\Verein \"Nord\"");
    const NamedValue values[] = {
        {QStringLiteral("Port"), 2u},
        {QStringLiteral("Folder"), path},
        {QStringLiteral("Lines"), QStringLiteral("a\nb")},
        {QStringLiteral("Empty"), QString()},
    };
    key->writeValues(values);

    // "Lines" holds a, a line break and b as UTF-16 with the lower byte first: 61,00 0a,00 62,00,
    // then 00,00 as the end mark. A null QString is stored as empty text.
    EXPECT_EQ(keyFileContents(), keyHead + "\"Port\"=dword:00000002\r\n"
                                           "\"Folder\"=\"C:\\\\Verein \\\"Nord\\\"\"\r\n"
                                           "\"Lines\"=hex(1):61,00,0a,00,62,00,00,00\r\n"
                                           "\"Empty\"=\"\"\r\n");
    const auto reopened = open();
    EXPECT_EQ(reopened->readString(u"Folder"), path);
    EXPECT_EQ(reopened->readString(u"Lines"), QStringLiteral("a\nb"));
    EXPECT_EQ(reopened->readString(u"Empty"), QString());
    EXPECT_EQ(reopened->readDword(u"Port"), 2u);

    key->writeString(u"folder", QStringLiteral("D:"));
    EXPECT_EQ(open()->readString(u"Folder"), QStringLiteral("D:"));
}

TEST_F(FileRegistryTest, HandEditedFileIsReadAndEveryValueKeptOnWrite) {
    putKeyFile("\xEF\xBB\xBF"
               "\n\nWindows Registry Editor Version 5.00\n"
               "\n"
               "[HKEY_CURRENT_USER\\Software\\Kronalt]\n"
               "\"Port\"=dword:0000000A\n"
               "\n"
               "\"Acc\"=\"2\"\n"
               "\"Folder \\\"A\\\"\"=\"C:\\\\Zeit \\\"neu\\\" \xC3\xA4\"\r\n"
               "\"Empty\"=hex:\n"
               "\"List\"=hex(7):61,00,00,00,00,00\n"
               "\"Wide\"=hex(b):01,02,03,04,05,06,07,08\n");
    const auto key = open();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readDword(u"Port"), 10u);
    // Acc is text although it looks like a number. Wide has the eight bytes of a double but the
    // type hex(b), so the type decides and not the length.
    EXPECT_THROW(key->readDword(u"Acc"), ERegistryError);
    EXPECT_THROW(key->readDouble(u"Wide"), ERegistryError);

    // One write brings the line ends to CRLF and drops the blank lines before the header; the byte
    // order mark, the blank line between values and the other values' own text stay.
    key->writeDword(u"Port", 3);
    EXPECT_EQ(keyFileContents(), "\xEF\xBB\xBF" + keyHead +
                                     "\"Port\"=dword:00000003\r\n"
                                     "\r\n"
                                     "\"Acc\"=\"2\"\r\n"
                                     "\"Folder \\\"A\\\"\"=\"C:\\\\Zeit \\\"neu\\\" "
                                     "\xC3\xA4\"\r\n"
                                     "\"Empty\"=hex:\r\n"
                                     "\"List\"=hex(7):61,00,00,00,00,00\r\n"
                                     "\"Wide\"=hex(b):01,02,03,04,05,06,07,08\r\n");
}

TEST_F(FileRegistryTest, ReadsLikeARegistryImportSkippingOnlyWhatItCannotRead) {
    const QByteArray valid = keyHead + "\"Port\"=dword:00000001\r\n";
    // port is the expected value of Port; without one, the key still opens but reading Port has to
    // throw. A bad line must cost only itself, so the damaged ones are put after a valid Port
    // line.
    const struct {
        const char* description;
        QByteArray contents;
        std::optional<std::uint32_t> port;
    } cases[] = {
        {"empty file", "", std::nullopt},
        {"no header", "[HKEY_CURRENT_USER\\Software\\Kronalt]\r\n\"Port\"=dword:00000001\r\n", 1},
        {"REGEDIT4", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Kronalt]\n\"Port\"=dword:1\n", 1},
        {"another key",
         "Windows Registry Editor Version 5.00\r\n\r\n"
         "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"Port\"=dword:00000001\r\n",
         std::nullopt},
        {"value before the key line",
         "Windows Registry Editor Version 5.00\r\n\"Port\"=dword:00000001\r\n", std::nullopt},
        {"sub-key after it",
         valid + "[HKEY_CURRENT_USER\\Software\\Kronalt\\Sub]\r\n"
                 "\"Port\"=dword:00000009\r\n",
         1},
        {"comment", valid + "; a comment\r\n", 1},
        {"default value", valid + "@=\"x\"\r\n", 1},
        {"one digit", keyHead + "\"Port\"=dword:2\r\n", 2},
        {"duplicate name, last wins", valid + "\"PORT\"=dword:00000002\r\n", 2},
        {"nine digits", valid + "\"Acc\"=dword:000000012\r\n", 1},
        {"not hex", valid + "\"Acc\"=dword:0000000g\r\n", 1},
        {"one-digit byte", valid + "\"Acc\"=hex:0,01\r\n", 1},
        {"unterminated text", valid + "\"Acc\"=\"2\r\n", 1},
        {"deletion", valid + "\"Acc\"=-\r\n", 1},
        {"unquoted name", valid + "Acc=dword:00000002\r\n", 1},
        {"invalid UTF-8", valid + "\"Acc\"=\"\xFF\"\r\n", 1},
        {"UTF-16LE with BOM, as regedit exports",
         QByteArray("\xFF\xFE") +
             [] {
                 const QString text = QStringLiteral(
                     "Windows Registry Editor Version 5.00\r\n\r\n"
                     "[HKEY_CURRENT_USER\\Software\\Kronalt]\r\n\"Port\"=dword:00000004\r\n"
                     "\"StampTime\"=hex:00,00,00,00,\\\r\n  00,00,00,00\r\n");
                 // The characters' memory is taken as it is, two bytes each, which gives UTF-16LE
                 // on a little-endian machine.
                 return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
             }(),
         4},
    };
    for (const auto& [description, contents, port] : cases) {
        SCOPED_TRACE(description);
        putKeyFile(contents);
        const auto key = open();
        ASSERT_TRUE(key);
        if (port)
            EXPECT_EQ(key->readDword(u"Port"), *port);
        else
            EXPECT_THROW(key->readDword(u"Port"), ERegistryError);
    }
}

TEST_F(FileRegistryTest, WritingKeepsEverythingItDidNotWriteItself) {
    const QByteArray file = "REGEDIT4\r\n"
                            "\r\n"
                            "; kept\r\n"
                            "[HKEY_CURRENT_USER\\Software\\Kronalt]\r\n"
                            "\"Port\"=dword:1\r\n"
                            "\"Port\"=dword:2\r\n"
                            "\"Broken\"=dword:xyz\r\n"
                            "@=\"default\"\r\n"
                            "\r\n"
                            "[HKEY_CURRENT_USER\\Software\\Kronalt\\Sub]\r\n"
                            "\"Inner\"=dword:00000007\r\n";
    putKeyFile(file);
    // Acc goes behind the last line of its own section, ahead of the blank line and the sub-key.
    // The two Port lines become one with the later value, 2, in the full eight-digit form, while
    // the broken line and the default value are carried over as they stand.
    open()->writeDword(u"Acc", 1);
    EXPECT_EQ(keyFileContents(), "REGEDIT4\r\n"
                                 "\r\n"
                                 "; kept\r\n"
                                 "[HKEY_CURRENT_USER\\Software\\Kronalt]\r\n"
                                 "\"Port\"=dword:00000002\r\n"
                                 "\"Broken\"=dword:xyz\r\n"
                                 "@=\"default\"\r\n"
                                 "\"Acc\"=dword:00000001\r\n"
                                 "\r\n"
                                 "[HKEY_CURRENT_USER\\Software\\Kronalt\\Sub]\r\n"
                                 "\"Inner\"=dword:00000007\r\n");
}

TEST_F(FileRegistryTest, AKeyFileOverOneMegabyteIsKeptAsideAndNotWrittenBackWhole) {
    QByteArray file = keyHead + "\"Port\"=dword:00000005\r\n";
    // Filled to 1100 KiB, past the limit of 1024 KiB, so Port at the top is still read and Acc at
    // the end is not.
    for (int i = 0; file.size() < 1100 * 1024; ++i)
        file += "\"Filler" + QByteArray::number(i) + "\"=dword:00000000\r\n";
    file += "\"Acc\"=dword:00000001\r\n";
    putKeyFile(file);
    const QString original = Sha256Of(keyFile());

    const auto key = open();
    EXPECT_EQ(key->readDword(u"Port"), 5u);
    EXPECT_THROW(key->readDword(u"Acc"), ERegistryError); // beyond the first megabyte
    EXPECT_TRUE(key->problem().contains(QStringLiteral("größer als 1 MB")))
        << key->problem().toStdString();
    // This write rests on the part that was read, so the original has to be set aside or its
    // unread rest would be lost.
    key->writeDword(u"Port", 6);

    const QStringList kept = keyFolderFiles(QStringLiteral("Kronalt-zu-gross-*.reg"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(Sha256Of(keyFolder() + u'/' + kept[0]), original) << "kept whole, byte for byte";
    EXPECT_LE(QFileInfo(keyFile()).size(), 1024 * 1024) << "the unread rest is not written back";
    const auto values = KeyFileValues(keyFile(), keyName);
    EXPECT_EQ(values.value(QStringLiteral("Port")), QStringLiteral("6"));
    EXPECT_EQ(values.value(QStringLiteral("Filler0")), QStringLiteral("0"));

    // The key file is an ordinary one now: read whole, written without a detour.
    const auto again = open();
    EXPECT_TRUE(again->problem().isEmpty());
    again->writeDword(u"Acc", 2);
    EXPECT_EQ(keyFolderFiles(QStringLiteral("Kronalt-zu-gross-*.reg")), kept);
    EXPECT_EQ(KeyFileValues(keyFile(), keyName).value(QStringLiteral("Acc")), QStringLiteral("2"));
}

// A key file kept elsewhere through a link is read and written at its target, but a
// link to anything that is no key file (a system file, say) never has it rewritten.
TEST_F(FileRegistryTest, ALinkedKeyFileIsWrittenOnlyWhenItsTargetReadsAsAKeyFile) {
    const QString elsewhere = folder.path() + QStringLiteral("/dotfiles");
    // Lies beside the key's root, so the targets do not show up when the key's folder is listed at
    // the end of each turn.
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(keyFolder()));
    const struct {
        const char* description;
        QString target;
        std::optional<QByteArray> contents; // nothing: a folder, or no file at all
        bool written;
    } cases[] = {
        {"a copy of the password file", elsewhere + "/passwd",
         QByteArray("root:x:0:0:root:/root:/bin/bash\n"), false},
        {"an empty file", elsewhere + "/empty", QByteArray(), false},
        {"a folder", elsewhere, std::nullopt, false},
        {"nothing", elsewhere + "/missing.reg", std::nullopt, false},
        {"a key file", elsewhere + "/Kronalt.reg", keyHead + "\"Port\"=dword:00000001\r\n", true},
    };
    for (const auto& [description, target, contents, written] : cases) {
        SCOPED_TRACE(description);
        // Takes away the last turn's link and not its target; on the first turn there is nothing
        // to remove.
        QFile::remove(keyFile());
        if (contents) {
            ASSERT_TRUE(writeBytes(target, *contents));
        }
        ASSERT_TRUE(QFile::link(target, keyFile()));
        const QString before = contents ? Sha256Of(target) : QString();

        const auto key = open(RegistryOpenMode::CreateIfMissing);
        ASSERT_TRUE(key);
        if (written) {
            EXPECT_TRUE(key->problem().isEmpty()) << key->problem().toStdString();
            EXPECT_EQ(key->readDword(u"Port"), 1u);
            key->writeDword(u"Port", 2);
            EXPECT_EQ(KeyFileValues(target, keyName).value(QStringLiteral("Port")),
                      QStringLiteral("2"));
        } else {
            EXPECT_TRUE(key->problem().contains(QStringLiteral("symbolischer Link")))
                << key->problem().toStdString();
            // The refusal must come from the write itself and carry the same reason that the key
            // has named since it was opened.
            try {
                key->writeDword(u"Port", 2);
                ADD_FAILURE() << "written through the link";
            } catch (const ERegistryError& refusal) {
                EXPECT_EQ(refusal.reason(), key->problem());
            }
            if (contents) {
                EXPECT_EQ(Sha256Of(target), before);
            } else {
                // True for the folder, which was there from the start, and false for the missing
                // file, which the write must not create.
                EXPECT_EQ(QFileInfo::exists(target), target == elsewhere) << "nothing made there";
            }
        }
        EXPECT_TRUE(StatOf(keyFile()).endsWith(QStringLiteral("symbolic link")));
        EXPECT_EQ(keyFolderFiles(QStringLiteral("*")), QStringList{QStringLiteral("Kronalt.reg")})
            << "nothing left beside the link";
    }
}

// Root reads every file; the key is read and written as a user would, without the
// privileges that pass over a file's mode.
TEST_F(FileRegistryTest, AnUnreadableKeyFileIsKeptAsideInsteadOfReplaced) {
    putKeyFile(keyHead + "\"Port\"=dword:00000007\r\n");
    ASSERT_TRUE(QFile::setPermissions(keyFile(), QFile::Permissions()));
    // Taken out here, where the privileges still allow it; inside the block below, mode 0 would
    // deny the read.
    const QString original = Sha256Of(keyFile());

    QString problem;
    // Starts as true, so that leaving the block early through ASSERT_TRUE, which returns only from
    // the lambda, cannot pass for a refused read.
    bool portRead = true;
    RunWithoutPrivileges([&] {
        const auto key = open(RegistryOpenMode::CreateIfMissing);
        ASSERT_TRUE(key);
        problem = key->problem();
        try {
            key->readDword(u"Port");
        } catch (const ERegistryError&) {
            portRead = false;
        }
        // A file that cannot be read cannot be copied either, but renaming it needs rights on the
        // folder alone.
        key->writeDword(u"Port", 8);
    });
    EXPECT_TRUE(problem.contains(QStringLiteral("kann nicht gelesen werden")))
        << problem.toStdString();
    EXPECT_FALSE(portRead);

    const QStringList kept = keyFolderFiles(QStringLiteral("Kronalt-unlesbar-*.reg"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^Kronalt-unlesbar-\d{4}(-\d\d){5}\.reg$)"))
                    .match(kept[0])
                    .hasMatch())
        << kept[0].toStdString();
    EXPECT_EQ(StatOf(keyFolder() + u'/' + kept[0]), QStringLiteral("0 regular file"));
    EXPECT_EQ(Sha256Of(keyFolder() + u'/' + kept[0]), original);
    EXPECT_FALSE(StatOf(keyFile()).startsWith(QStringLiteral("0 "))) << "readable again";
    EXPECT_EQ(KeyFileValues(keyFile(), keyName).value(QStringLiteral("Port")), QStringLiteral("8"));
}

// A line continued over a megabyte, read at every opening of the key, must not flood
// standard error: each skipped line is named once, cut short.
TEST_F(FileRegistryTest, EachSkippedLineIsNamedOnceAndShortened) {
    // The lines joined by backslashes count as one: 15 characters up to the colon, 30,000 times 28
    // zeros and a final 00 make the 840,017 named below. On disk each continued line takes 33
    // bytes, 990,000 in all, so the file stays under one megabyte and Port after it is still read.
    QByteArray file = keyHead + "\"Broken\"=dword:\\\r\n";
    for (int i = 0; i < 30'000; ++i)
        file += "  0000000000000000000000000000\\\r\n";
    file += "  00\r\n\"Other\"=dword:xyz\r\n\"Port\"=dword:00000003\r\n";
    putKeyFile(file);

    QByteArray named;
    {
        const StandardErrorCapture capture;
        // The key is opened seven times in all, five here and twice after, yet each bad line may
        // be named only once.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(open()->readDword(u"Port"), 3u);
        open()->writeDword(u"Port", 4);
        EXPECT_EQ(open()->readDword(u"Port"), 4u);
        named = capture.text();
    }
    EXPECT_EQ(named.count("line skipped: \"Broken\"=dword:"), 1) << named.toStdString();
    EXPECT_EQ(named.count("line skipped: \"Other\"=dword:xyz\n"), 1) << named.toStdString();
    EXPECT_TRUE(named.contains("... (840017 characters)")) << named.toStdString();
    EXPECT_LT(named.size(), 1000);
}

TEST_F(FileRegistryTest, FailedWriteLeavesTheOldFileWhole) {
    const auto key = open(RegistryOpenMode::CreateIfMissing);
    key->writeDword(u"Port", 1);
    const QByteArray before = keyFileContents();
    std::string failure;
    {
        // Sixteen bytes do not even hold the header line, so the new content cannot be written
        // whole. The limit applies to the whole process, so the checks wait until the block has
        // ended.
        const FileSizeLimit fullDisk(16);
        try {
            key->writeDword(u"Acc", 2);
        } catch (const ERegistryError& error) {
            failure = error.what();
        }
    }
    // The system's reason follows, in the user's language.
    EXPECT_THAT(failure, testing::StartsWith("Failed to set data for 'Acc': "));
    EXPECT_GT(failure.size(), std::string("Failed to set data for 'Acc': ").size());
    EXPECT_EQ(keyFileContents(), before);
    // No half-written temporary file may stay beside the key file, hidden or not.
    EXPECT_EQ(QDir(QFileInfo(keyFile()).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Kronalt.reg"}));
    // The key object must not remember the value whose write failed; the same object then writes
    // it successfully once there is room.
    EXPECT_THROW(key->readDword(u"Acc"), ERegistryError);

    key->writeDword(u"Acc", 2);
    EXPECT_EQ(open()->readDword(u"Acc"), 2u);
    EXPECT_EQ(open()->readDword(u"Port"), 1u);
}

TEST_F(FileRegistryTest, KeyThatCannotBeCreatedDoesNotOpen) {
    // A plain file where the key's folder would have to be.
    QDir().mkpath(root());
    QFile blocker(root() + QStringLiteral("/Software"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Null and not an exception: a key file that cannot be created counts as a key that does not
    // open.
    EXPECT_FALSE(open(RegistryOpenMode::CreateIfMissing));
}

TEST_F(FileRegistryTest, PathsLeavingTheRootAreRefused) {
    // Parent steps, a slash inside a part, and an empty path: each yields neither a key nor a file
    // name.
    for (const QString& path : {QStringLiteral("\\Software\\..\\..\\escaped"),
                                QStringLiteral("\\Software\\/tmp/escaped"), QString()}) {
        EXPECT_FALSE(registry.openKey(path, RegistryOpenMode::CreateIfMissing));
        EXPECT_TRUE(registry.fileOfKey(path).isEmpty());
    }
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST(FileRegistryRoot, FollowsXdgConfigHome) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // Asked separately, because qgetenv gives an empty result both for an unset variable and for
    // an empty one.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QString home = QDir::homePath() + QStringLiteral("/.config/HKEY_CURRENT_USER");

    // An absolute value is used, without its trailing slash; a relative one is passed over in
    // favour of .config in the home folder, just like an unset one.
    qputenv("XDG_CONFIG_HOME", "/srv/config/");
    EXPECT_EQ(FileRegistry().rootFolder(), QStringLiteral("/srv/config/HKEY_CURRENT_USER"));
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(FileRegistry::defaultRootFolder(), home);
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(FileRegistry::defaultRootFolder(), home);

    // If the variable was not set at the start, the unset call above has already left it that way.
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", saved);
}

} // namespace
