#pragma once

#include "platform/registry/RegistryValues.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The text form of one key, as a registry export writes it: a header line, an empty
// line, the key line, then one line per value. People edit the file by hand and
// bring files from the registry editor, so reading works like a registry import: a
// line that cannot be read is skipped (and named), the rest is read, the last of
// duplicated values wins; UTF-16LE with byte-order mark, UTF-8 with or without it,
// CR LF or LF, "REGEDIT4" and version 5.00 headers are all accepted. Everything that
// is not one of the key's values (comments, other keys, sub-keys, unreadable lines,
// the header, the encoding) is kept in a layout and written back as it was.
namespace RegistryFile {

struct Layout {
    enum class Encoding { Utf8, Utf8WithBom, Utf16LE };
    Encoding encoding = Encoding::Utf8;
    QString header = QStringLiteral("Windows Registry Editor Version 5.00");
    struct Line {
        QString text;
        // Set when the line is one of the key's values: it is written from the values.
        QString valueName;
        // An earlier line of a value that a later duplicate replaced.
        bool dropped = false;
    };
    // The lines after the header, in file order.
    std::vector<Line> lines;
    // Where values new to the file go: after the key's section; -1 without one.
    qsizetype sectionEnd = -1;
    // Bytes beyond what was read of an overlong file, written back unchanged.
    QByteArray unreadTail;
};

struct Parsed {
    RegistryValues values;
    Layout layout;
    // Whether the text begins with a registry export's header line: a file that does
    // not is no key file, whatever else it holds.
    bool hasHeader = false;
    // The lines of the key's section that could not be read, for a note.
    QStringList skipped;
};

// keyName is the key line's content, e.g. "HKEY_CURRENT_USER\Software\Kronalt".
QByteArray format(const QString& keyName, const RegistryValues& values,
                  const Layout& layout = Layout());

Parsed parse(const QByteArray& text, const QString& keyName);

} // namespace RegistryFile
