#include "platform/Windows1252.h"

#include <gtest/gtest.h>

TEST(Windows1252, RoundTripsTheGermanAndTypographicCharacters) {
    const QString text = QStringLiteral("Zürich Straße 5 € „Läufer“ – Ω");
    const QByteArray bytes = Windows1252::encode(text);
    EXPECT_EQ(bytes, QByteArray("Z\xFCrich Stra\xDF"
                                "e 5 \x80 \x84L\xE4uf"
                                "er\x93 \x96 ?"));
    EXPECT_EQ(Windows1252::decode(bytes), QStringLiteral("Zürich Straße 5 € „Läufer“ – ?"));
}

TEST(Windows1252, CharacterOutsideTheCodePageBecomesOneQuestionMark) {
    // A character beyond the basic plane is one "?", not two.
    EXPECT_EQ(Windows1252::encode(QStringLiteral("a\U0001F3C3b")), QByteArray("a?b"));
}
