// What stands in the key file's place when it is no regular file: the settings are
// read without waiting on it and without reading it.
#include "platform/registry/FileRegistry.h"
#include "support/NamedPipe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString keyPath = QStringLiteral("\\Software\\Kronalt");

TEST(KeyFileKind, APipeOrADeviceInTheKeyFilesPlaceIsNotRead) {
    QTemporaryDir folder;
    FileRegistry registry(folder.filePath(QStringLiteral("HKEY_CURRENT_USER")));
    const QString keyFile = registry.fileOfKey(keyPath);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(keyFile).path()));

    {
        const NamedPipe pipe(keyFile);
        ASSERT_TRUE(pipe.created());
        const auto key = registry.openKey(keyPath, RegistryOpenMode::ExistingOnly);
        ASSERT_NE(key, nullptr);
        EXPECT_THROW(key->readDword(u"Port"), ERegistryError);
        EXPECT_FALSE(pipe.wasOpened());
    }
    ASSERT_TRUE(QFile::remove(keyFile));

    // /dev/zero would be read for good: the reading is refused, not cut short.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), keyFile));
    const auto key = registry.openKey(keyPath, RegistryOpenMode::ExistingOnly);
    ASSERT_NE(key, nullptr);
    EXPECT_THROW(key->readDword(u"Port"), ERegistryError);
}

} // namespace
