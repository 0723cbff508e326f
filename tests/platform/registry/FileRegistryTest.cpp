#include "platform/registry/FileRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>

namespace {

const QString keyPath = QStringLiteral("\\Software\\Kronalt");
const QByteArray keyHead = "Windows Registry Editor Version 5.00\r\n"
                           "\r\n"
                           "[HKEY_CURRENT_USER\\Software\\Kronalt]\r\n";

// Regular files may not grow beyond `bytes`, as on a full disk: a write past the
// limit fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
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

class FileRegistryTest : public ::testing::Test {
protected:
    QString root() const { return folder.path() + QStringLiteral("/HKEY_CURRENT_USER"); }
    QString keyFile() const { return root() + QStringLiteral("/Software/Kronalt.reg"); }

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

    std::unique_ptr<RegistryKey> open(RegistryOpenMode mode = RegistryOpenMode::ExistingOnly) {
        return registry.openKey(keyPath, mode);
    }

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
    key->writeDword(u"port", 258);

    EXPECT_EQ(keyFileContents(), keyHead + "\"Port\"=dword:00000102\r\n"
                                           "\"StampTime\"=hex:00,00,00,00,00,00,f8,3f\r\n");
    EXPECT_EQ(open()->readDword(u"Port"), 258u);
    EXPECT_EQ(open()->readDouble(u"StampTime"), 1.5);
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
    EXPECT_THROW(key->readDword(u"Acc"), ERegistryError);
    EXPECT_THROW(key->readDouble(u"Wide"), ERegistryError);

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

TEST_F(FileRegistryTest, AKeyFileOverOneMegabyteIsReadThatFarAndKeptWhole) {
    QByteArray file = keyHead + "\"Port\"=dword:00000005\r\n";
    for (int i = 0; file.size() < 1100 * 1024; ++i)
        file += "\"Filler" + QByteArray::number(i) + "\"=dword:00000000\r\n";
    file += "\"Acc\"=dword:00000001\r\n";
    putKeyFile(file);
    const auto key = open();
    EXPECT_EQ(key->readDword(u"Port"), 5u);
    EXPECT_THROW(key->readDword(u"Acc"), ERegistryError); // beyond the first megabyte
    key->writeDword(u"Port", 6);
    QByteArray expected = file;
    expected.replace("\"Port\"=dword:00000005", "\"Port\"=dword:00000006");
    EXPECT_EQ(keyFileContents(), expected);
}

TEST_F(FileRegistryTest, FailedWriteLeavesTheOldFileWhole) {
    const auto key = open(RegistryOpenMode::CreateIfMissing);
    key->writeDword(u"Port", 1);
    const QByteArray before = keyFileContents();
    std::string failure;
    {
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
    EXPECT_EQ(QDir(QFileInfo(keyFile()).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Kronalt.reg"}));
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
    EXPECT_FALSE(open(RegistryOpenMode::CreateIfMissing));
}

TEST_F(FileRegistryTest, PathsLeavingTheRootAreRefused) {
    for (const QString& path : {QStringLiteral("\\Software\\..\\..\\escaped"),
                                QStringLiteral("\\Software\\/tmp/escaped"), QString()}) {
        EXPECT_FALSE(registry.openKey(path, RegistryOpenMode::CreateIfMissing));
        EXPECT_TRUE(registry.fileOfKey(path).isEmpty());
    }
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST(FileRegistryRoot, FollowsXdgConfigHome) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QString home = QDir::homePath() + QStringLiteral("/.config/HKEY_CURRENT_USER");

    qputenv("XDG_CONFIG_HOME", "/srv/config/");
    EXPECT_EQ(FileRegistry().rootFolder(), QStringLiteral("/srv/config/HKEY_CURRENT_USER"));
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(FileRegistry::defaultRootFolder(), home);
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(FileRegistry::defaultRootFolder(), home);

    if (wasSet)
        qputenv("XDG_CONFIG_HOME", saved);
}

} // namespace
