/*
 * Checks the pure geometry of a button face: where a glyph and a text go inside a client
 * rectangle. Each case in the table holds the inputs of one LayoutGlyphAndText call and the two
 * positions expected from it, and a single parameterised test runs them all. The cases cover the
 * four sides the glyph can take, fixed and automatic margin and spacing, a missing glyph or text,
 * and a client too small for both. No widget or painter is needed.
 */
#include "controls/ButtonGlyphLayout.h"

#include <gtest/gtest.h>

namespace {

// The initialisers in the table go by position, so the order of these fields must match them.
struct LayoutCase {
    const char* name;
    // The results are in the same coordinates as this rectangle, not relative to its corner. With
    // a client at (10, 5) the centred pair starts at x = 10 + 24 = 34.
    QRect client;
    // An empty size means there is no glyph, and the spacing is then dropped: a text 30 wide in a
    // client of 100 starts at (100 - 30) / 2 = 35, not at 33 as it would with a spacing of 4.
    QSize glyph;
    // An empty size means there is no text. Its expected position is still checked: it lies
    // directly after the glyph, at 41 + 18 = 59, and is centred across the axis.
    QSize text;
    // The side the glyph is on. Left and right lay the pair out along x, top and bottom along y.
    // For right and bottom the margin is measured from the far edge: with margin 24 in a client
    // 100 wide, an 18 pixel glyph starts at 100 - 24 - 18 = 58, plus the client's left edge.
    TButtonLayout layout;
    // The distance from the edge to the glyph, or -1 to centre the pair. With spacing 4 the pair
    // takes 18 + 4 + 30 = 52 of 100 pixels, which leaves a margin of 48 / 2 = 24.
    int margin;
    // The gap between glyph and text, or -1 for automatic. If the margin is automatic too, the
    // free room is split in three: (100 - 18 - 30) / 3 = 17. With a fixed margin of 5 the text is
    // centred in what remains: (100 - 5 - 18 - 30) / 2 = 23, so it starts at 5 + 18 + 23 = 46.
    int spacing;
    // May be negative when the client is too small: (20 - 18 - 30) / 3 is -28 / 3, truncated to
    // -9. Across the axis, (10 - 18 + 1) / 2 gives -3.
    QPoint glyphPos;
    // Only the corner is given, since the size must come back as it went in. Across the axis the
    // added 1 rounds up: (40 - 10 + 1) / 2 = 15.
    QPoint textPos;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of LayoutCase.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const LayoutCase& layoutCase, std::ostream* out) {
    *out << layoutCase.name;
}

class ButtonGlyphLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(ButtonGlyphLayoutTest, PlacesGlyphAndText) {
    const LayoutCase& c = GetParam();
    const GlyphTextLayout placed =
        LayoutGlyphAndText(c.client, c.glyph, c.text, c.layout, c.margin, c.spacing);
    EXPECT_EQ(placed.glyphPos, c.glyphPos);
    // Comparing whole rectangles also checks that the text size was not clipped or stretched.
    EXPECT_EQ(placed.textBounds, QRect(c.textPos, c.text));
}

// Worked by hand from the rules: centring across the axis rounds the odd pixel
// down/right, free room along the axis is halved (or thirded) with truncation
// toward zero.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonGlyphLayoutTest,
                         testing::Values(LayoutCase{"TextOnlyIsCentred",
                                                    {0, 0, 100, 40},
                                                    {0, 0},
                                                    {30, 10},
                                                    blGlyphLeft,
                                                    -1,
                                                    4,
                                                    {35, 20},
                                                    {35, 15}},
                                         LayoutCase{"GlyphOnlyIsCentred",
                                                    {0, 0, 100, 40},
                                                    {18, 18},
                                                    {0, 0},
                                                    blGlyphLeft,
                                                    -1,
                                                    4,
                                                    {41, 11},
                                                    {59, 20}},
                                         LayoutCase{"LeftCentredPairMovesWithClient",
                                                    {10, 5, 100, 40},
                                                    {18, 18},
                                                    {30, 10},
                                                    blGlyphLeft,
                                                    -1,
                                                    4,
                                                    {34, 16},
                                                    {56, 20}},
                                         LayoutCase{"RightCentredPair",
                                                    {10, 5, 100, 40},
                                                    {18, 18},
                                                    {30, 10},
                                                    blGlyphRight,
                                                    -1,
                                                    4,
                                                    {68, 16},
                                                    {34, 20}},
                                         LayoutCase{"TopCentredPair",
                                                    {0, 0, 60, 80},
                                                    {18, 18},
                                                    {30, 10},
                                                    blGlyphTop,
                                                    -1,
                                                    4,
                                                    {21, 24},
                                                    {15, 46}},
                                         LayoutCase{"BottomCentredPair",
                                                    {0, 0, 60, 80},
                                                    {18, 18},
                                                    {30, 10},
                                                    blGlyphBottom,
                                                    -1,
                                                    4,
                                                    {21, 38},
                                                    {15, 24}},
                                         LayoutCase{"AutomaticMarginAndSpacingShareTheRoom",
                                                    {0, 0, 100, 40},
                                                    {18, 18},
                                                    {30, 10},
                                                    blGlyphLeft,
                                                    -1,
                                                    -1,
                                                    {17, 11},
                                                    {52, 15}},
                                         LayoutCase{"FixedMarginAutomaticSpacing",
                                                    {0, 0, 100, 40},
                                                    {18, 18},
                                                    {30, 10},
                                                    blGlyphLeft,
                                                    5,
                                                    -1,
                                                    {5, 11},
                                                    {46, 15}},
                                         LayoutCase{"FixedMarginAndSpacing",
                                                    {0, 0, 100, 40},
                                                    {18, 18},
                                                    {30, 10},
                                                    blGlyphLeft,
                                                    5,
                                                    4,
                                                    {5, 11},
                                                    {27, 15}},
                                         LayoutCase{"RightFixedMarginAutomaticSpacing",
                                                    {0, 0, 100, 40},
                                                    {18, 18},
                                                    {30, 10},
                                                    blGlyphRight,
                                                    3,
                                                    -1,
                                                    {79, 11},
                                                    {25, 15}},
                                         LayoutCase{"TooSmallClientTruncatesTowardZero",
                                                    {0, 0, 20, 10},
                                                    {18, 18},
                                                    {30, 10},
                                                    blGlyphLeft,
                                                    -1,
                                                    -1,
                                                    {-9, -3},
                                                    {0, 0}}),
                         [](const testing::TestParamInfo<LayoutCase>& param) {
                             // gtest appends this to the test's name, so the case names must be
                             // unique and may hold only letters, digits and underscores.
                             return param.param.name;
                         });

} // namespace
