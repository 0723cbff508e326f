#include "protocol/format/TimeText.h"

#include <algorithm>
#include <array>

namespace {

// Longest untrimmed form, hh:mm.ss,hh.
constexpr qsizetype maxTimeTextLength = 11;
constexpr qsizetype maxTrimmedLength = TimeTextWidth - 1;

// Builds the untrimmed text in a fixed buffer: this runs every 10 ms while the
// recovery dialog is open, so only the final QString allocates.
class TimeTextBuffer {
public:
    void appendDigit(int digit) { chars_[length_++] = static_cast<char16_t>(u'0' + digit); }
    void appendTwoDigits(int number) {
        appendDigit(number / 10);
        appendDigit(number % 10);
    }
    void append(char16_t separator) { chars_[length_++] = separator; }
    QStringView view() const { return QStringView(chars_.data(), length_); }

private:
    std::array<char16_t, maxTimeTextLength> chars_{};
    qsizetype length_ = 0;
};

qsizetype leadingPartLength(QStringView text) {
    const auto firstSignificant =
        std::find_if(text.begin(), text.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    return std::min(static_cast<qsizetype>(firstSignificant - text.begin()), maxTrimmedLength);
}

} // namespace

// Every part below is written with two digits and all three separators, which
// is what a TimeTextWidth of 8 asks for; the static_assert keeps the two in step.
static_assert(TimeTextWidth == 8, "the formatting below writes the full hh:mm.ss form");

QString TimeToText(std::int32_t milliseconds, int acc) {
    const std::int32_t centiseconds = std::max(milliseconds, std::int32_t{0}) / 10;
    const int hours = static_cast<int>((centiseconds / 360000) % 100);
    const int minutes = static_cast<int>((centiseconds / 6000) % 60);
    const int seconds = static_cast<int>((centiseconds / 100) % 60);
    const int hundredths = static_cast<int>(centiseconds % 100);

    TimeTextBuffer text;
    text.appendTwoDigits(hours);
    text.append(u':');
    text.appendTwoDigits(minutes);
    text.append(u'.');
    text.appendTwoDigits(seconds);
    if (acc == 1) {
        text.append(u',');
        text.appendDigit(hundredths / 10);
    } else if (acc >= 2) {
        text.append(u',');
        text.appendTwoDigits(hundredths);
    }
    return text.view().mid(leadingPartLength(text.view())).toString();
}

QString TrimLeadingZeros(const QString& text) {
    return text.mid(leadingPartLength(text));
}
