/*
 * Converts between packed colour numbers and QColor. A number whose top byte is the system flag is
 * looked up in the application palette at each call, so a changed palette shows at the next
 * conversion.
 */
#include "controls/ColorConversion.h"

#include <QGuiApplication>
#include <QPalette>

namespace Colors {

namespace {

QColor systemColor(std::uint32_t index) {
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 6: // window frame
    case 8: // window text
        return palette.color(QPalette::WindowText);
    case 16: // button shadow
        return palette.color(QPalette::Dark);
    case 20: // button highlight
        return palette.color(QPalette::Light);
    case 15: // button face
    // An unlisted index gets the button colour.
    default:
        return palette.color(QPalette::Button);
    }
}

} // namespace

QColor toQColor(TColor color) {
    if ((color & 0xFF000000u) == systemColorFlag)
        return systemColor(color & 0xFFu);
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(static_cast<int>(color & 0xFFu), static_cast<int>((color >> 8) & 0xFFu),
                  static_cast<int>((color >> 16) & 0xFFu));
}

TColor fromQColor(const QColor& color) {
    // The colour may be held in another model such as HSV, so it is brought to RGB first.
    const QColor plain = color.toRgb();
    return rgb(static_cast<std::uint8_t>(plain.red()), static_cast<std::uint8_t>(plain.green()),
               static_cast<std::uint8_t>(plain.blue()));
}

} // namespace Colors
