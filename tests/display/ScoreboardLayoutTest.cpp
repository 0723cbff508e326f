// Where the board puts its digits, separators and lines, without a window.
#include "display/ScoreboardLayout.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    int visibleDigits;
    QString separators;
    std::vector<int> digitsBefore;
};

} // namespace

// Each resolution shows its digits in pairs with ":" "." "," between them, each
// separator after the digit whose colour it takes, and nothing overlapping.
TEST(ScoreboardLayout, DigitPairsWithTheirSeparatorsAtEveryResolution) {
    const std::vector<LayoutCase> cases = {
        {8, QStringLiteral(":.,"), {1, 3, 5}},
        {7, QStringLiteral(":.,"), {1, 3, 5}},
        {6, QStringLiteral(":."), {1, 3}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.visibleDigits);
        const ScoreboardLayout layout = LayOutScoreboard(QSize(1920, 1080), c.visibleDigits);
        ASSERT_EQ(layout.digits.size(), static_cast<std::size_t>(c.visibleDigits));
        QString symbols;
        std::vector<int> before;
        for (const BoardSeparator& separator : layout.separators) {
            symbols += separator.symbol;
            before.push_back(separator.digitBefore);
            const auto index = static_cast<std::size_t>(separator.digitBefore);
            EXPECT_GT(separator.place.left(), layout.digits[index].right());
            EXPECT_LT(separator.place.right(), layout.digits[index + 1].left());
        }
        EXPECT_EQ(symbols, c.separators);
        EXPECT_EQ(before, c.digitsBefore);
        for (std::size_t i = 1; i < layout.digits.size(); ++i)
            EXPECT_GT(layout.digits[i].left(), layout.digits[i - 1].right());
        // Centred in the width.
        const int leftMargin = layout.digits.front().left();
        const int rightMargin = 1920 - 1 - layout.digits.back().right();
        EXPECT_NEAR(leftMargin, rightMargin, 2);
        EXPECT_LT(layout.onCourseLine.bottom(), layout.finisherLine.top());
        EXPECT_LE(layout.finisherLine.bottom(), 1079);
        EXPECT_LE(layout.textPixelSize, layout.onCourseLine.height());
    }
}

// Fewer digits grow larger in the same window, as long as the width limits them.
TEST(ScoreboardLayout, FewerDigitsGrowInAWindowTheyFillByWidth) {
    const QSize narrow(800, 600);
    EXPECT_GT(LayOutScoreboard(narrow, 6).digits[0].height(),
              LayOutScoreboard(narrow, 8).digits[0].height());
    const QSize wide(3000, 300);
    EXPECT_EQ(LayOutScoreboard(wide, 6).digits[0].height(),
              LayOutScoreboard(wide, 8).digits[0].height());
}
