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

TEST(Windows1252, TheFiveUndefinedBytesComeBackUnchanged) {
    const QByteArray undefined("a\x81\x8D\x8F\x90\x9Dz");
    const QString text = Windows1252::decode(undefined);
    EXPECT_EQ(text, QStringLiteral("a\u0081\u008D\u008F\u0090\u009Dz"));
    EXPECT_EQ(Windows1252::encode(text), undefined);
    // The other C1 controls have printable characters in their bytes' places.
    EXPECT_EQ(Windows1252::encode(QStringLiteral("\u0080\u0084")), QByteArray("??"));
}
