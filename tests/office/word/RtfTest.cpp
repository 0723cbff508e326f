/*
 * Checks the way from text to RTF and back. WordDocument splits text into paragraphs and tracks
 * the insertion point, RtfWriter turns it into pure ASCII, and RtfReader recovers heading and
 * paragraphs from RTF or plain text. Besides the round trip, the writer is held to exact bytes and
 * the reader to RTF of another shape, because a mistake shared by both would cancel out in the
 * round trip.
 */
#include "office/word/RtfReader.h"
#include "office/word/RtfWriter.h"
#include "office/word/WordDocument.h"
#include "platform/Windows1252.h"

#include <gtest/gtest.h>

TEST(RtfWriter, EscapesEverythingThatCouldStartAControlWordOrLeaveAscii) {
    const struct {
        QString text;
        QByteArray rtf;
    } cases[] = {
        {QStringLiteral("1.05,43   Nr. 7"), "1.05,43   Nr. 7"},
        {QStringLiteral("{\\rtf1}"), "\\{\\\\rtf1\\}"},
        {QStringLiteral("C:\\Läufe"), "C:\\\\L\\u228?ufe"},
        {QStringLiteral("5 €"), "5 \\u8364?"},
        {QStringLiteral("a\tb"), "a\\tab b"},
        {QStringLiteral("\u65e5"), "\\u26085?"},
        {QStringLiteral("\U0001F3C3"), "\\u-10180?\\u-8253?"}, // a runner, as two surrogates
        {QStringLiteral("x\u0001\u007Fy"), "xy"},
    };
    for (const auto& [text, rtf] : cases)
        EXPECT_EQ(RtfWriter::escapeText(text), rtf) << text.toStdString();
}

TEST(RtfWriter, WritesEachParagraphInTheMonospacedFontAndTheHeadingInTheHeader) {
    // The last line break ends its paragraph and does not begin an empty one, while the blank line
    // in the middle is kept as a bare \par.
    const WordDocument document({QStringLiteral("Zeitenprotokoll")},
                                QStringLiteral("Nr. 1\n\n  START\n"));
    const QByteArray rtf = RtfWriter::document(document);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(rtf.contains("{\\f0\\fmodern\\fcharset0 Courier New;}"));
    EXPECT_TRUE(rtf.contains("{\\header\\pard\\plain\\f1\\fs28\\b\nZeitenprotokoll\\par\n}"));
    EXPECT_TRUE(rtf.endsWith("\\pard\\plain\\f0\\fs20\nNr. 1\\par\n\\par\n  START\\par\n}\n"));
}

TEST(WordDocument, InsertsAtTheInsertionPointWhichFollowsTheText) {
    WordDocument document({}, QStringLiteral("Vorlage\r\n"));
    // The insertion point starts before "Vorlage" and moves behind "b", so the second insert lands
    // between the two. \r\n, a lone \r and \n each end one paragraph.
    document.insert(QStringLiteral("a\r\nb\r\n"));
    document.insert(QStringLiteral("c\rd\n"));
    EXPECT_EQ(document.paragraphs(), (QStringList{"a", "b", "c", "d", "Vorlage"}));
    EXPECT_EQ(WordDocument().paragraphs(), QStringList());
    EXPECT_EQ(WordDocument::paragraphsOf(QStringLiteral("x\n\ny")), (QStringList{"x", "", "y"}));
}

TEST(RtfReader, ReadsBackWhatTheWriterWrote) {
    WordDocument written({QStringLiteral("Zeitenprotokoll")}, QString());
    written.insert(QStringLiteral("Nr. 1 {\\rtf1} C:\\x\r\n\r\n  ä € \U0001F3C3\tz\r\n"));
    const WordDocument read = RtfReader::read(RtfWriter::document(written));
    EXPECT_EQ(read.pageHeading(), written.pageHeading());
    EXPECT_EQ(read.paragraphs(), written.paragraphs());
}

TEST(RtfReader, TakesTheTextOfForeignRtfAndSkipsItsHiddenParts) {
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0;}"
        "{\\*\\generator Writer;}{\\info{\\title Titel}}\n"
        "{\\header \\pard Kopf\\par}\\pard\\plain B\\'e4r\\uc2\\u8364\\'80\\'80 "
        "{\\b fett}\\line x\\~y{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}\\par\n}";
    const WordDocument document = RtfReader::read(rtf);
    EXPECT_EQ(document.pageHeading(), QStringList{QStringLiteral("Kopf")});
    EXPECT_EQ(document.paragraphs(),
              (QStringList{QStringLiteral("Bär€ fett"), QStringLiteral("x\u00A0y3")}));
}

TEST(RtfReader, PlainTextIsUtf8OrElseWindows1252) {
    const QString text = QStringLiteral("Läufe\r\n€\r\n");
    EXPECT_EQ(RtfReader::read(text.toUtf8()).paragraphs(), (QStringList{"Läufe", "€"}));
    // In Windows-1252 "ä" is the single byte 0xE4, which followed by "u" is not valid UTF-8; that
    // is what sends the reader to the second encoding.
    EXPECT_EQ(RtfReader::read(Windows1252::encode(text)).paragraphs(), (QStringList{"Läufe", "€"}));
}
