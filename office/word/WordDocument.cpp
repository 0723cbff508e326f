/*
 * Normalises line breaks as text comes in, so that the body is one string with bare '\n' breaks
 * that paragraphs() splits on demand, while heading text is split at insertion.
 */
#include "office/word/WordDocument.h"

#include <utility>

namespace {

QString withParagraphBreaks(const QString& text) {
    QString result = text;
    // CR LF goes first: replacing the lone CR before it would turn "a\r\nb" into two breaks.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

} // namespace

WordDocument::WordDocument(QStringList pageHeading, QString body)
    : pageHeading_(std::move(pageHeading)), body_(withParagraphBreaks(body)) {}

void WordDocument::insert(const QString& text) {
    const QString inserted = withParagraphBreaks(text);
    body_.insert(insertionPoint_, inserted);
    insertionPoint_ += inserted.size();
}

void WordDocument::insertInHeading(const QString& text) {
    pageHeading_ += paragraphsOf(withParagraphBreaks(text));
}

QStringList WordDocument::paragraphs() const {
    return paragraphsOf(body_);
}

QStringList WordDocument::paragraphsOf(const QString& text) {
    QStringList result = text.split(QLatin1Char('\n'));
    // split() returns at least one element, so last() is valid; "a\n" gives "a" and "", of which
    // "a" stays.
    if (result.last().isEmpty())
        result.removeLast();
    return result;
}
