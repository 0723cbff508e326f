#pragma once

#include <QByteArray>
#include <QString>

// Protocol files are single-byte Windows-1252 text. Qt's Latin-1 codec is not the
// same (0x80 to 0x9F hold "€", "„", "‚" and friends), so the code page is mapped here.
namespace Windows1252 {

// A letter that the code page cannot hold is written as its closest letter without
// the accent ("Ł" as "L", "ř" as "r", "ǅ" as "Dz"), so a name stays readable in the
// file; any other character that the code page cannot hold becomes "?" (one per
// character). The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) stand for U+0081 ... and round-trip unchanged.
QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);

// The text as a file in the code page gives it back: what the protocol will hold.
QString asStored(const QString& text);

} // namespace Windows1252
