#include "platform/SystemErrorText.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

TEST(SystemErrorText, GivesTheSystemsReasonInGerman) {
    EXPECT_EQ(SystemErrorText::german(ENOENT),
              QStringLiteral("Datei oder Verzeichnis nicht gefunden"));
    EXPECT_EQ(SystemErrorText::germanReason(QString::fromLocal8Bit(std::strerror(EACCES))),
              QStringLiteral("Keine Berechtigung"));
    EXPECT_EQ(SystemErrorText::germanReason(QStringLiteral("Unknown error")),
              QStringLiteral("Unknown error"));
    EXPECT_TRUE(SystemErrorText::german(EDOM).endsWith(QStringLiteral("(Fehler 33)")));
}
