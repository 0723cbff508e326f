#pragma once

#include <QByteArray>
#include <QString>

class WordDocument;

namespace RtfWriter {

// The text as RTF characters: backslash and braces escaped, a tab as \tab, every
// character outside printable ASCII as \uN? (with '?' for readers without Unicode),
// other control characters dropped. No text can start a control word or a group.
QByteArray escapeText(const QString& text);

// The whole document: the page heading in a bold sans-serif font, each body
// paragraph in a monospaced font, so the columns of a protocol stay aligned.
QByteArray document(const WordDocument& document);

} // namespace RtfWriter
