#pragma once

#include <QString>
#include <QStringList>

// The text of a document as the built-in word processor holds it: a page heading
// and a body. Paragraphs end with '\n'; text after the last break is one more
// paragraph, an empty rest is none. Formatting is not kept: the server writes every
// document in the same fixed form.
class WordDocument {
public:
    WordDocument() = default;
    WordDocument(QStringList pageHeading, QString body);

    // Puts the text at the insertion point and moves the point behind it. CR LF, a
    // lone CR and a lone LF each end a paragraph.
    void insert(const QString& text);
    // Adds the text's paragraphs to the end of the page heading.
    void insertInHeading(const QString& text);

    const QStringList& pageHeading() const { return pageHeading_; }
    QStringList paragraphs() const;

    // The same paragraph rule for any text with '\n' breaks.
    static QStringList paragraphsOf(const QString& text);

private:
    QStringList pageHeading_;
    QString body_;
    qsizetype insertionPoint_ = 0; // a fresh document has it at the start
};
