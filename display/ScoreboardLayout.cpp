#include "display/ScoreboardLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// The main display's proportions, in its pixels: a digit, the gap inside a pair and
// the slot of a separator.
constexpr int digitWidth = 45;
constexpr int digitHeight = 89;
constexpr int pairGap = 3;
constexpr int separatorWidth = 28;
constexpr int designThickness = 5;

// The text band takes this share of the height; the digits the rest.
constexpr double textShare = 0.3;
constexpr double margin = 0.04;

struct Element {
    bool digit;
    int left; // in design pixels
};

int scaled(double value) {
    return static_cast<int>(std::lround(value));
}

} // namespace

ScoreboardLayout LayOutScoreboard(QSize area, int visibleDigits) {
    visibleDigits = std::clamp(visibleDigits, 6, 8);
    // Walks the row in design pixels: digit pairs with separators between them.
    std::vector<Element> row;
    int x = 0;
    for (int i = 0; i < visibleDigits; ++i) {
        if (i > 0 && i % 2 == 0) {
            row.push_back({false, x});
            x += separatorWidth;
        } else if (i > 0) {
            x += pairGap;
        }
        row.push_back({true, x});
        x += digitWidth;
    }
    const int designWidth = x;

    const int width = std::max(area.width(), 1);
    const int height = std::max(area.height(), 1);
    const double textBand = height * textShare;
    const double digitsWidth = width * (1.0 - 2 * margin);
    const double digitsHeight = (height - textBand) * (1.0 - 2 * margin);
    const double scale =
        std::max(0.05, std::min(digitsWidth / designWidth, digitsHeight / digitHeight));

    ScoreboardLayout layout;
    const double left = (width - designWidth * scale) / 2;
    const double top = (height - textBand - digitHeight * scale) / 2;
    const QSize digitSize(scaled(digitWidth * scale), scaled(digitHeight * scale));
    int digitIndex = 0;
    for (const Element& element : row) {
        const QPoint at(scaled(left + element.left * scale), scaled(top));
        if (element.digit) {
            layout.digits.push_back(QRect(at, digitSize));
            ++digitIndex;
            continue;
        }
        const QChar symbol = digitIndex == 2 ? u':' : digitIndex == 4 ? u'.' : u',';
        layout.separators.push_back(
            {QRect(at, QSize(scaled(separatorWidth * scale), digitSize.height())), symbol,
             digitIndex - 1});
    }
    // Between the digits it stands between, whatever the rounding made of them.
    for (BoardSeparator& separator : layout.separators) {
        const auto before = static_cast<std::size_t>(separator.digitBefore);
        separator.place.setLeft(layout.digits[before].right() + 1);
        separator.place.setRight(layout.digits[before + 1].left() - 1);
    }
    layout.thickness = std::max(1, scaled(designThickness * scale));
    layout.separation = std::max(1, scaled(scale));

    const int lineHeight = static_cast<int>(textBand / 2);
    const int textLeft = scaled(width * margin);
    const int textWidth = width - 2 * textLeft;
    const int bandTop = height - 2 * lineHeight;
    layout.onCourseLine = QRect(textLeft, bandTop, textWidth, lineHeight);
    layout.finisherLine = QRect(textLeft, bandTop + lineHeight, textWidth, lineHeight);
    layout.textPixelSize = std::max(6, scaled(lineHeight * 0.7));
    return layout;
}
