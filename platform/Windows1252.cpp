#include "platform/Windows1252.h"

#include <QList>
#include <array>
#include <optional>

namespace {

// 0x80 to 0x9F; 0 marks the five bytes that the code page leaves undefined.
constexpr std::array<char16_t, 32> upperControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Letters whose accent is drawn into the letter itself, so that no decomposition
// separates it from a base letter, yet every reader knows the letter it stands for.
struct Substitute {
    char32_t letter;
    const char* replacement;
};
constexpr Substitute substitutes[] = {
    {0x0110, "D"},  // Đ
    {0x0111, "d"},  // đ
    {0x0126, "H"},  // Ħ
    {0x0127, "h"},  // ħ
    {0x0131, "i"},  // ı
    {0x0141, "L"},  // Ł
    {0x0142, "l"},  // ł
    {0x0166, "T"},  // Ŧ
    {0x0167, "t"},  // ŧ
    {0x0180, "b"},  // ƀ
    {0x0197, "I"},  // Ɨ
    {0x01B5, "Z"},  // Ƶ
    {0x01B6, "z"},  // ƶ
    {0x0189, "D"},  // Ɖ
    {0x0256, "d"},  // ɖ
    {0x1E9E, "SS"}, // ẞ, the capital of ß, which the code page has only in small
};

std::optional<char> encodeCodePoint(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    for (std::size_t i = 0; i < upperControlRange.size(); ++i) {
        const char16_t mapped = upperControlRange[i];
        // The five undefined bytes came in as their C1 controls and go back as they came.
        if (mapped == codePoint || (mapped == 0 && codePoint == 0x80 + i))
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

bool isMark(char32_t codePoint) {
    switch (QChar::category(codePoint)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// The letters the character stands for without its accents, where the code page has
// them all: the table first, else the compatibility decomposition without its marks.
std::optional<QByteArray> closestLetters(char32_t codePoint) {
    for (const Substitute& substitute : substitutes)
        if (substitute.letter == codePoint)
            return QByteArray(substitute.replacement);
    const QString decomposed =
        QString::fromUcs4(&codePoint, 1).normalized(QString::NormalizationForm_KD);
    QByteArray letters;
    for (const char32_t part : decomposed.toUcs4()) {
        if (isMark(part))
            continue;
        const std::optional<char> byte = encodeCodePoint(part);
        if (!byte)
            return std::nullopt;
        letters.append(*byte);
    }
    if (letters.isEmpty())
        return std::nullopt;
    return letters;
}

} // namespace

namespace Windows1252 {

QByteArray encode(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    // Composed first: a letter typed as base and combining accent is one letter of
    // the code page ("e" and U+0301 are "é").
    for (const char32_t codePoint : text.normalized(QString::NormalizationForm_C).toUcs4()) {
        if (const std::optional<char> byte = encodeCodePoint(codePoint))
            bytes.append(*byte);
        else
            bytes.append(closestLetters(codePoint).value_or(QByteArray("?")));
    }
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

QString asStored(const QString& text) {
    return decode(encode(text));
}

} // namespace Windows1252
