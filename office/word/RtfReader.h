#pragma once

#include <QByteArray>

class WordDocument;

namespace RtfReader {

// Reads the text of a starting document: RTF (its page heading and its body, without
// formatting; pictures, fields' instructions, tables of fonts, colours and styles and
// other hidden parts are skipped) or, when it does not begin with "{\rtf", plain text
// in UTF-8 or, failing that, Windows-1252.
WordDocument read(const QByteArray& bytes);

} // namespace RtfReader
