/*
 * Converts the values of one registry key to the text of a .reg file and back, as UTF-8. For each
 * value formatData picks a readable form if the bytes allow it and hex otherwise. parse goes
 * through the lines with a small state machine and gives each value line to parseValueLine, which
 * takes it apart with a ValueLineReader. One line that cannot be read fails the whole parse, so a
 * caller gets all values or nullopt.
 */
#include "platform/RegistryFile.h"

#include <QStringDecoder>
#include <QtEndian>

namespace {

constexpr QLatin1StringView headerLine("Windows Registry Editor Version 5.00");
constexpr QLatin1StringView lineEnd("\r\n");
constexpr char16_t zeroUnit = u'\0';

QString quoted(const QString& text) {
    QString escaped = text;
    // Backslashes come first; the other way round, the backslash put before a quote would itself
    // be doubled.
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

// The text of REG_SZ data when the quoted form gives it back unchanged; otherwise
// the value is written as hex(1) so that nothing is lost.
std::optional<QString> quotableText(const QByteArray& data) {
    // The data must be whole UTF-16 units with room for the closing zero. For "A" it is 41 00 00
    // 00: the loop reads the unit at 0 and stops at 2, and the last unit is checked on its own
    // below.
    if (data.size() < 2 || data.size() % 2 != 0)
        return std::nullopt;
    QString text;
    for (qsizetype i = 0; i + 2 < data.size(); i += 2) {
        const char16_t unit = qFromLittleEndian<char16_t>(data.constData() + i);
        // parse splits the file at line feeds, so a line break inside the quotes would tear the
        // value apart.
        if (unit == zeroUnit || unit == u'\r' || unit == u'\n')
            return std::nullopt;
        text.append(QChar(unit));
    }
    // An unpaired surrogate has no UTF-8 form and would not survive being written.
    if (qFromLittleEndian<char16_t>(data.constData() + data.size() - 2) != zeroUnit ||
        !text.isValidUtf16())
        return std::nullopt;
    return text;
}

QString formatData(const RegistryValue& value) {
    const QString bytes = QString::fromLatin1(value.data.toHex(','));
    switch (value.type) {
    case RegistryType::Dword:
        if (value.data.size() == sizeof(std::uint32_t)) {
            // The data is little-endian but the text starts with the highest digit: 0a 00 00 00
            // becomes dword:0000000a.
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
    // Takes types without a form of their own, and Dword or String data that does not fit its
    // readable form. The type code is written in hex, as parseValueLine reads it.
    return QStringLiteral("hex(%1):").arg(static_cast<std::uint32_t>(value.type), 0, 16) + bytes;
}

// Reads one value line from left to right; every step fails rather than guess.
class ValueLineReader {
public:
    explicit ValueLineReader(QStringView line) : rest_(line) {}

    bool atEnd() const { return rest_.isEmpty(); }

    // Consumes the prefix only on a match, so a caller can try one alternative after another.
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
            // Stops right behind the closing quote and leaves what follows to the caller, which
            // must check it.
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

    // Takes at most maxDigits and leaves further digits unread; callers ask for no more than 8,
    // which fit 32 bits. In dword:0000000a1 the last 1 is left over, and the atEnd() check then
    // refuses the line.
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
            // A comma is required before every byte except the first. "01,ff" gives two bytes,
            // while "01," fails because no digits follow the comma.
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

std::optional<RegistryValue> parseValueLine(QStringView line) {
    ValueLineReader reader(line);
    const auto name = reader.quotedText();
    if (!name || name->isEmpty() || !reader.take(u"="))
        return std::nullopt;

    if (reader.take(u"dword:")) {
        const auto number = reader.hexNumber(8, 8);
        if (!number || !reader.atEnd())
            return std::nullopt;
        return RegistryValue::dword(*name, *number);
    }
    std::optional<RegistryType> type;
    if (reader.take(u"hex:")) {
        type = RegistryType::Binary;
    } else if (reader.take(u"hex(")) {
        const auto code = reader.hexNumber(1, 8);
        if (!code || !reader.take(u"):"))
            return std::nullopt;
        // The code need not be one of the named types; formatData has the same hex form for those.
        type = static_cast<RegistryType>(*code);
    }
    if (type) {
        // byteList() reads to the end of the line or fails, so no atEnd() check is needed here.
        auto bytes = reader.byteList();
        if (!bytes)
            return std::nullopt;
        return RegistryValue{*name, *type, std::move(*bytes)};
    }
    // Without a dword or hex prefix, only a quoted string is left.
    const auto text = reader.quotedText();
    if (!text || !reader.atEnd())
        return std::nullopt;
    return RegistryValue::string(*name, *text);
}

} // namespace

namespace RegistryFile {

QByteArray format(const QString& keyName, const RegistryValues& values) {
    QString text = headerLine + lineEnd + lineEnd + u'[' + keyName + u']' + lineEnd;
    for (const RegistryValue& value : values.all())
        text += quoted(value.name) + u'=' + formatData(value) + lineEnd;
    return text.toUtf8();
}

std::optional<RegistryValues> parse(const QByteArray& text, const QString& keyName) {
    static const QByteArray utf8Bom("\xEF\xBB\xBF");
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Storing the result as a QString makes the decoding run; before that, hasError() would have
    // nothing to report. Being stateless, the decoder also counts a character cut off at the end
    // as an error.
    const QString decoded = decoder(text.startsWith(utf8Bom) ? text.mid(utf8Bom.size()) : text);
    if (decoder.hasError())
        return std::nullopt;

    enum class Expecting { Header, KeyLine, Values } expecting = Expecting::Header;
    const QString keyLine = u'[' + keyName + u']';
    RegistryValues values;
    for (const QStringView rawLine : QStringView(decoded).split(u'\n')) {
        // Trimming removes the carriage return left by the split, so files with either line ending
        // are read.
        const QStringView line = rawLine.trimmed();
        if (line.isEmpty())
            continue;
        switch (expecting) {
        case Expecting::Header:
            if (line != headerLine)
                return std::nullopt;
            expecting = Expecting::KeyLine;
            break;
        case Expecting::KeyLine:
            if (line.compare(keyLine, Qt::CaseInsensitive) != 0)
                return std::nullopt;
            expecting = Expecting::Values;
            break;
        case Expecting::Values: {
            auto value = parseValueLine(line);
            // A name that find() already knows fails the file instead of replacing the earlier
            // value. A second key line fails here too, as it does not begin with a quote.
            if (!value || values.find(value->name) != nullptr)
                return std::nullopt;
            values.set(std::move(*value));
            break;
        }
        }
    }
    // An empty file or a lone header is refused, but a key line without values gives an empty set.
    if (expecting != Expecting::Values)
        return std::nullopt;
    return values;
}

} // namespace RegistryFile
