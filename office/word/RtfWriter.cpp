#include "office/word/RtfWriter.h"

#include "office/word/WordDocument.h"

namespace {

// The fonts by number: 0 for the body, 1 for the page heading.
constexpr char prologue[] = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                            "{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}"
                            "{\\f1\\fswiss\\fcharset0 Arial;}}\n";
constexpr char headingStart[] = "{\\header\\pard\\plain\\f1\\fs28\\b\n";
constexpr char bodyStart[] = "\\pard\\plain\\f0\\fs20\n";

void appendParagraphs(QByteArray& rtf, const QStringList& paragraphs) {
    for (const QString& paragraph : paragraphs)
        rtf += RtfWriter::escapeText(paragraph) + "\\par\n";
}

} // namespace

namespace RtfWriter {

QByteArray escapeText(const QString& text) {
    QByteArray rtf;
    rtf.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            rtf += '\\';
            rtf += static_cast<char>(unit);
        } else if (unit == u'\t') {
            rtf += "\\tab ";
        } else if (unit >= 0x20 && unit < 0x7F) {
            rtf += static_cast<char>(unit);
        } else if (unit > 0x7F) {
            // Signed 16 bits, as RTF wants it; a character beyond the first plane
            // arrives as its two surrogates, each written on its own.
            rtf += "\\u" + QByteArray::number(static_cast<qint16>(unit)) + '?';
        }
        // Control characters (and DEL) have no text form in RTF.
    }
    return rtf;
}

QByteArray document(const WordDocument& document) {
    QByteArray rtf = prologue;
    if (!document.pageHeading().isEmpty()) {
        rtf += headingStart;
        appendParagraphs(rtf, document.pageHeading());
        rtf += "}\n";
    }
    rtf += bodyStart;
    appendParagraphs(rtf, document.paragraphs());
    rtf += "}\n";
    return rtf;
}

} // namespace RtfWriter
