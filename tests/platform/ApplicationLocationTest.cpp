#include "support/FakePlatform.h"

#include <gtest/gtest.h>

TEST(ApplicationLocation, DerivesFolderNameAndSiblingFiles) {
    FakeApplicationLocation location;
    const QString folder = location.directory.path() + QLatin1Char('/');
    EXPECT_EQ(location.folder(), folder);
    EXPECT_EQ(location.baseName(), QStringLiteral("Kronalt"));
    EXPECT_EQ(location.pathWithExtension(QStringLiteral(".hlp")),
              folder + QStringLiteral("Kronalt.hlp"));
}
