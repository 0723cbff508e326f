#include "platform/Windows1252.h"

#include <QList>
#include <array>

namespace {

// 0x80 to 0x9F; 0 marks the five bytes that the code page leaves undefined.
constexpr std::array<char16_t, 32> upperControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char encodeCodePoint(uint codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    for (std::size_t i = 0; i < upperControlRange.size(); ++i) {
        const char16_t mapped = upperControlRange[i];
        // The five undefined bytes came in as their C1 controls and go back as they came.
        if (mapped == codePoint || (mapped == 0 && codePoint == 0x80 + i))
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

namespace Windows1252 {

QByteArray encode(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const uint codePoint : text.toUcs4())
        bytes.append(encodeCodePoint(codePoint));
    return bytes;
}

QString decode(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value >= 0x80 && value < 0xA0) {
            const char16_t mapped = upperControlRange[value - 0x80u];
            // Undefined bytes pass through as their C1 control, as Windows does.
            text.append(QChar(mapped != 0 ? mapped : char16_t{value}));
        } else {
            text.append(QChar(char16_t{value}));
        }
    }
    return text;
}

} // namespace Windows1252
