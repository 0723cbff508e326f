/*
 * Reads the text of a registry export into values and writes values back into the same text. parse
 * decodes the bytes, joins continued lines and records each line in a Layout beside the values it
 * yields. format walks that Layout: lines without a value are copied, value lines are made anew
 * from the current values, and values that have no line yet go to the end of the key's section.
 * The Layout is what ties the two together, so format must get the one that parse made for the
 * file, or an empty one for a new key.
 */
#include "platform/registry/RegistryFile.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

namespace {

constexpr QLatin1StringView headerLine("Windows Registry Editor Version 5.00");
// Lines are written with this break whatever they were read with, so a file with bare line feeds
// changes over at its next write.
constexpr QLatin1StringView lineEnd("\r\n");
constexpr char16_t zeroUnit = u'\0';

// Backslashes are doubled first; in the other order the backslash put before a quote would be
// doubled as well. The text a\"b comes out as "a\\\"b".
QString quoted(const QString& text) {
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

// The text of REG_SZ data when the quoted form gives it back unchanged; otherwise
// the value is written as hex(1) so that nothing is lost.
std::optional<QString> quotableText(const QByteArray& data) {
    // The data is UTF-16LE with a closing zero unit, so even an empty text takes two bytes.
    if (data.size() < 2 || data.size() % 2 != 0)
        return std::nullopt;
    QString text;
    // Stops short of the last unit, which is checked as the terminator below: of 41 00 00 00 only
    // the "A" is read here.
    for (qsizetype i = 0; i + 2 < data.size(); i += 2) {
        const char16_t unit = qFromLittleEndian<char16_t>(data.constData() + i);
        // A line break inside the quotes would split the value line when the file is read again.
        if (unit == zeroUnit || unit == u'\r' || unit == u'\n')
            return std::nullopt;
        text.append(QChar(unit));
    }
    // A lone surrogate is refused too, as it would not survive the encoding of the file.
    if (qFromLittleEndian<char16_t>(data.constData() + data.size() - 2) != zeroUnit ||
        !text.isValidUtf16())
        return std::nullopt;
    return text;
}

// Uses the short form of a type only where it holds the data exactly: 10 00 00 00 as a Dword is
// "dword:00000010". A Dword that is not four bytes long, or a String that cannot be quoted, leaves
// the switch and is written as hex with its type number.
QString formatData(const RegistryValue& value) {
    const QString bytes = QString::fromLatin1(value.data.toHex(','));
    switch (value.type) {
    case RegistryType::Dword:
        if (value.data.size() == sizeof(std::uint32_t)) {
            const auto number = qFromLittleEndian<std::uint32_t>(value.data.constData());
            return QStringLiteral("dword:%1").arg(number, 8, 16, QLatin1Char('0'));
        }
        break;
    case RegistryType::String:
        if (const auto text = quotableText(value.data))
            return quoted(*text);
        break;
    case RegistryType::Binary:
        return QStringLiteral("hex:") + bytes;
    }
    return QStringLiteral("hex(%1):").arg(static_cast<std::uint32_t>(value.type), 0, 16) + bytes;
}

// Reads one value line from left to right; every step fails rather than guess.
class ValueLineReader {
public:
    explicit ValueLineReader(QStringView line) : rest_(line) {}

    bool atEnd() const { return rest_.isEmpty(); }

    // Moves on only when the prefix is there. After false the position is unchanged, so a caller
    // can try one form after another.
    bool take(QStringView prefix) {
        if (!rest_.startsWith(prefix))
            return false;
        rest_ = rest_.mid(prefix.size());
        return true;
    }

    // A double-quoted text in which only \\ and \" are escapes.
    std::optional<QString> quotedText() {
        if (!take(u"\""))
            return std::nullopt;
        QString text;
        while (!rest_.isEmpty()) {
            const QChar character = rest_.front();
            rest_ = rest_.mid(1);
            if (character == u'"')
                return text;
            if (character == u'\\') {
                if (rest_.isEmpty() || (rest_.front() != u'\\' && rest_.front() != u'"'))
                    return std::nullopt;
                text.append(rest_.front());
                rest_ = rest_.mid(1);
            } else {
                text.append(character);
            }
        }
        return std::nullopt;
    }

    // Takes at most maxDigits and leaves what follows to the caller: of "123456789" with a maximum
    // of 8 the "9" remains, and the atEnd check in parseValueLine then refuses the line. Callers
    // ask for no more than 8 digits, so the number fits 32 bits.
    std::optional<std::uint32_t> hexNumber(qsizetype minDigits, qsizetype maxDigits) {
        qsizetype digits = 0;
        while (digits < rest_.size() && digits < maxDigits && isHexDigit(rest_[digits]))
            ++digits;
        if (digits < minDigits)
            return std::nullopt;
        const auto number = rest_.left(digits).toUInt(nullptr, 16);
        rest_ = rest_.mid(digits);
        return number;
    }

    // The rest of the line as comma-separated two-digit hex bytes; may be empty.
    std::optional<QByteArray> byteList() {
        QByteArray bytes;
        while (!atEnd()) {
            // Each byte but the first needs a comma before it, and a comma needs a byte after it:
            // "01,02" gives two bytes, "01," fails.
            if (!bytes.isEmpty() && !take(u","))
                return std::nullopt;
            const auto byte = hexNumber(2, 2);
            if (!byte)
                return std::nullopt;
            bytes.append(static_cast<char>(*byte));
        }
        return bytes;
    }

private:
    static bool isHexDigit(QChar character) {
        return (character >= u'0' && character <= u'9') ||
               (character >= u'a' && character <= u'f') || (character >= u'A' && character <= u'F');
    }

    QStringView rest_;
};

// The name must be quoted and not empty, with "=" directly after it. Each form has to use up the
// whole line: byteList runs to the end by itself, the others check atEnd, so trailing text makes
// the line unreadable instead of being lost.
std::optional<RegistryValue> parseValueLine(QStringView line) {
    ValueLineReader reader(line);
    const auto name = reader.quotedText();
    if (!name || name->isEmpty() || !reader.take(u"="))
        return std::nullopt;

    if (reader.take(u"dword:")) {
        const auto number = reader.hexNumber(1, 8);
        if (!number || !reader.atEnd())
            return std::nullopt;
        return RegistryValue::dword(*name, *number);
    }
    // Stays empty for a line that is neither form of hex, which must then be quoted text.
    std::optional<RegistryType> type;
    if (reader.take(u"hex:")) {
        type = RegistryType::Binary;
    } else if (reader.take(u"hex(")) {
        const auto code = reader.hexNumber(1, 8);
        if (!code || !reader.take(u"):"))
            return std::nullopt;
        // The number is kept even when formatData has no case for it: "hex(b):" is read as type 11
        // and written as "hex(b):" again.
        type = static_cast<RegistryType>(*code);
    }
    if (type) {
        auto bytes = reader.byteList();
        if (!bytes)
            return std::nullopt;
        return RegistryValue{*name, *type, std::move(*bytes)};
    }
    const auto text = reader.quotedText();
    if (!text || !reader.atEnd())
        return std::nullopt;
    return RegistryValue::string(*name, *text);
}

QString decode(const QByteArray& bytes, RegistryFile::Layout::Encoding& encoding) {
    using Encoding = RegistryFile::Layout::Encoding;
    static const QByteArray utf8Bom("\xEF\xBB\xBF");
    static const QByteArray utf16Bom("\xFF\xFE");
    if (bytes.startsWith(utf16Bom)) {
        encoding = Encoding::Utf16LE;
        QStringDecoder decoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        return decoder(bytes.mid(utf16Bom.size()));
    }
    encoding = bytes.startsWith(utf8Bom) ? Encoding::Utf8WithBom : Encoding::Utf8;
    // Stateless makes a sequence cut off at the end of the bytes count as an error, which the
    // check below relies on.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(encoding == Encoding::Utf8WithBom ? bytes.mid(utf8Bom.size()) : bytes);
    // A REGEDIT4 file is in the system's single-byte code page, not UTF-8.
    return decoder.hasError() ? QString::fromLatin1(bytes) : text;
}

QByteArray encode(const QString& text, RegistryFile::Layout::Encoding encoding) {
    using Encoding = RegistryFile::Layout::Encoding;
    switch (encoding) {
    case Encoding::Utf16LE: {
        QStringEncoder encoder(QStringEncoder::Utf16LE);
        // The encoder writes no byte order mark unless asked to, so it is put in front here;
        // decode recognises UTF-16 by it alone.
        return QByteArray("\xFF\xFE") + QByteArray(encoder(text));
    }
    case Encoding::Utf8WithBom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf8:
        break;
    }
    return text.toUtf8();
}

bool isHeader(QStringView line) {
    return line == headerLine || line == u"REGEDIT4";
}

// A value line written by the registry editor may go on over several lines, each
// but the last ending in a backslash.
QString joinedLine(const QList<QStringView>& lines, qsizetype& i) {
    // Trimming also removes the "\r" that splitting at "\n" leaves on each line.
    QString line = lines[i].trimmed().toString();
    while (line.endsWith(u'\\') && line.contains(u'=') && i + 1 < lines.size()) {
        line.chop(1);
        line += lines[++i].trimmed();
    }
    return line;
}

} // namespace

namespace RegistryFile {

// New values go before the line with index sectionEnd. An index equal to the number of lines means
// after the last one; a negative one means that the file has no section for this key, and one is
// added at the end.
QByteArray format(const QString& keyName, const RegistryValues& values, const Layout& layout) {
    const auto valueLine = [](const RegistryValue& value) {
        return quoted(value.name) + u'=' + formatData(value) + lineEnd;
    };
    QString text = layout.header + lineEnd;
    // Case-folded names of the values written at their own lines; a value not in here is new.
    QSet<QString> written;
    const auto writeNewValues = [&] {
        for (const RegistryValue& value : values.all()) {
            if (!written.contains(value.name.toCaseFolded()))
                text += valueLine(value);
        }
    };
    if (layout.lines.empty())
        text += lineEnd + u'[' + keyName + u']' + lineEnd;
    for (qsizetype i = 0; i < qsizetype(layout.lines.size()); ++i) {
        // parse puts sectionEnd behind the last value line, so by now each value that has a line
        // has been written and only new ones are left.
        if (i == layout.sectionEnd)
            writeNewValues();
        const Layout::Line& line = layout.lines[std::size_t(i)];
        if (line.dropped)
            continue;
        // A value line whose value has since been deleted matches neither branch and so disappears
        // from the file.
        if (line.valueName.isEmpty()) {
            text += line.text + lineEnd;
        } else if (const RegistryValue* value = values.find(line.valueName)) {
            text += valueLine(*value);
            written.insert(line.valueName.toCaseFolded());
        }
    }
    // The loop ends before it reaches this index, so a section that runs to the end of the file
    // gets its new values here.
    if (layout.sectionEnd == qsizetype(layout.lines.size()))
        writeNewValues();
    else if (layout.sectionEnd < 0 && !layout.lines.empty())
        text += lineEnd + u'[' + keyName + u']' + lineEnd;
    if (layout.sectionEnd < 0)
        writeNewValues();
    return encode(text, layout.encoding) + layout.unreadTail;
}

// Goes through the lines once. Only lines in the first section named keyName become values; the
// other lines are carried in the layout as text. Lines that should be values but cannot be read
// are also listed in skipped.
Parsed parse(const QByteArray& bytes, const QString& keyName) {
    Parsed parsed;
    Layout& layout = parsed.layout;
    const QString text = decode(bytes, layout.encoding);
    const QList<QStringView> rawLines = QStringView(text).split(u'\n');

    bool headerSeen = false;
    bool inKey = false;
    bool keySectionDone = false;
    QHash<QString, std::size_t> lineOfValue;
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        const QString line = joinedLine(rawLines, i);
        if (!headerSeen) {
            if (line.isEmpty())
                continue; // blank lines before the header are not kept
            headerSeen = true;
            if (isHeader(line)) {
                layout.header = line;
                parsed.hasHeader = true;
                continue;
            }
            // The line is not thrown away: it goes on through the checks below like the lines
            // after it.
            parsed.skipped.append(QStringLiteral("(no header line)"));
        }
        // A text that ends in a line break splits into one empty piece more; kept, it would add a
        // blank line at every write.
        if (i == rawLines.size() - 1 && line.isEmpty())
            break; // the break after the last line
        if (line.startsWith(u'[')) {
            // A subkey's section ends this one too. A second section of the same name stays in the
            // file as text, but its values are not read.
            if (inKey)
                keySectionDone = true;
            inKey =
                !keySectionDone && line.compare(u'[' + keyName + u']', Qt::CaseInsensitive) == 0;
            layout.lines.push_back({line, {}, false});
            // Set at the header already, so that a section without values gets its first one
            // directly below it.
            if (inKey)
                layout.sectionEnd = qsizetype(layout.lines.size());
            continue;
        }
        // An empty valueName is what makes format copy a line. The key's default value, "@", is
        // carried in this way as well and does not become a value.
        if (!inKey || line.isEmpty() || line.startsWith(u';') || line.startsWith(u'@')) {
            layout.lines.push_back({line, {}, false});
            if (inKey && !line.isEmpty())
                layout.sectionEnd = qsizetype(layout.lines.size());
            continue;
        }
        auto value = parseValueLine(line);
        if (!value) {
            parsed.skipped.append(line);
            layout.lines.push_back({line, {}, false});
        } else {
            const QString folded = value->name.toCaseFolded();
            // Names that differ only in case are one value. The earlier line is dropped, as format
            // would otherwise write the value at both places.
            if (const auto earlier = lineOfValue.constFind(folded); earlier != lineOfValue.cend())
                layout.lines[*earlier].dropped = true;
            // The size before the push is the index that the new line is about to get.
            lineOfValue.insert(folded, layout.lines.size());
            layout.lines.push_back({line, value->name, false});
            // Moved from last, because the layout line above still needs the name.
            parsed.values.set(std::move(*value));
        }
        layout.sectionEnd = qsizetype(layout.lines.size());
    }
    // Blank lines at the section's end stay after the values added there.
    while (layout.sectionEnd > 0 &&
           layout.lines[std::size_t(layout.sectionEnd - 1)].text.isEmpty() &&
           layout.lines[std::size_t(layout.sectionEnd - 1)].valueName.isEmpty())
        --layout.sectionEnd;
    return parsed;
}

} // namespace RegistryFile
