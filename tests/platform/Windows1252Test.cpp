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

// Names from beyond the code page keep their letters, without the accents the code
// page lacks; what has no such letter is still one "?".
TEST(Windows1252, LettersBeyondTheCodePageBecomeTheirClosestLetters) {
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("Łukasz Dvořák"), QByteArray("Lukasz Dvor\xE1k")},
        {QStringLiteral("łódź"), QByteArray("l\xF3"
                                            "dz")},
        {QStringLiteral("Đorđe Ħal Ŧom ı"), QByteArray("Dorde Hal Tom i")},
        {QStringLiteral("Şahin Ğül Čapek Őrs"), QByteArray("Sahin G\xFCl Capek Ors")},
        {QStringLiteral("ǅemal ﬁ"), QByteArray("Dzemal fi")},
        {QStringLiteral("ẞ ß Ø Œ Š Ž"), QByteArray("SS \xDF \xD8 \x8C \x8A \x8E")},
        // An accent typed as a mark of its own joins its letter first.
        {QStringLiteral("Rene\u0301e"), QByteArray("Ren\xE9"
                                                   "e")},
        {QStringLiteral("Ωμέγα 李 \U0001F3C3"), QByteArray("????? ? ?")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Windows1252::encode(c.text), c.bytes);
        EXPECT_EQ(Windows1252::asStored(c.text), Windows1252::decode(c.bytes));
    }
}
