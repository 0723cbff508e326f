/*
 * Checks a seven-segment digit from its segment table to its pixels. The first tests ask
 * segmentsOf for the bits of a figure without creating a widget. The next ones drive a shown digit
 * through its setters and through changeFace and count the paints this causes. The last group
 * gives lit segments, unlit segments and background different colours and reads pixels from
 * grabbed pictures.
 */
#include "controls/TDigit.h"

#include "support/PaintCounter.h"

#include <QImage>
#include <QTest>
#include <bit>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(TDigitSegments, EachFigureLightsItsSegments) {
    // A row gives the number of lit segments and masks for some that must be lit or dark. For 2
    // that settles everything: C and F are dark, which leaves exactly five segments for the count
    // of 5.
    const struct {
        int value;
        int litCount;
        std::uint8_t mustBeLit;
        std::uint8_t mustBeDark;
    } figures[] = {
        {0, 6, 0, TDigit::SegmentG},
        {1, 2, TDigit::SegmentB | TDigit::SegmentC, 0},
        {2, 5, TDigit::SegmentE, TDigit::SegmentC | TDigit::SegmentF},
        {3, 5, TDigit::SegmentC, TDigit::SegmentE | TDigit::SegmentF},
        {4, 4, TDigit::SegmentF | TDigit::SegmentG, TDigit::SegmentA | TDigit::SegmentD},
        {5, 5, TDigit::SegmentF | TDigit::SegmentC, TDigit::SegmentB | TDigit::SegmentE},
        {6, 6, TDigit::SegmentA, TDigit::SegmentB}, // with its top bar
        {7, 3, TDigit::SegmentA, TDigit::SegmentF},
        {8, 7, 0, 0},
        {9, 6, TDigit::SegmentD, TDigit::SegmentE}, // with its bottom bar
    };
    for (const auto& figure : figures) {
        const std::uint8_t segments = TDigit::segmentsOf(figure.value);
        EXPECT_EQ(std::popcount(segments), figure.litCount) << "figure " << figure.value;
        EXPECT_EQ(segments & figure.mustBeLit, figure.mustBeLit) << "figure " << figure.value;
        EXPECT_EQ(segments & figure.mustBeDark, 0) << "figure " << figure.value;
        EXPECT_EQ(segments & ~0x7Fu, 0u) << "figure " << figure.value;
    }
}

// Callers have to split a number into figures themselves: 125 shows 0, not its last figure 5.
TEST(TDigitSegments, ValueOutsideTheFiguresShowsZero) {
    for (const int value :
         {-1, 10, 125, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_EQ(TDigit::segmentsOf(value), TDigit::segmentsOf(0)) << value;
}

TEST(TDigit, StartsAsTheDesignedDigit) {
    const TDigit digit;
    EXPECT_EQ(digit.size(), QSize(TDigit::designWidth, TDigit::designHeight));
    EXPECT_EQ(digit.size(), QSize(45, 89));
    EXPECT_EQ(digit.value(), 0);
    EXPECT_EQ(digit.colorOn(), TColor{0x00FFFF});
    EXPECT_EQ(digit.colorOff(), Colors::clBlack);
    EXPECT_EQ(digit.color(), Colors::clBlack);
    EXPECT_EQ(digit.thickness(), 5);
    EXPECT_EQ(digit.separation(), 1);
}

TEST(TDigit, EverySetterRepaintsOnlyOnARealChange) {
    TDigit digit;
    digit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&digit));

    // setCurrent has to repeat the value a new digit starts with, or the expected zero paints
    // would not hold. A change to those defaults must be made here too.
    const struct {
        const char* property;
        std::function<void()> setCurrent;
        std::function<void()> setOther;
        std::function<bool()> tookOther;
    } setters[] = {
        {"value", [&] { digit.setValue(0); }, [&] { digit.setValue(7); },
         [&] { return digit.value() == 7; }},
        {"colorOn", [&] { digit.setColorOn(Colors::clYellow); },
         [&] { digit.setColorOn(Colors::clRed); },
         [&] { return digit.colorOn() == Colors::clRed; }},
        {"colorOff", [&] { digit.setColorOff(Colors::clBlack); },
         [&] { digit.setColorOff(Colors::clDarkGray); },
         [&] { return digit.colorOff() == Colors::clDarkGray; }},
        {"color", [&] { digit.setColor(Colors::clBlack); },
         [&] { digit.setColor(Colors::clGreen); },
         [&] { return digit.color() == Colors::clGreen; }},
        {"thickness", [&] { digit.setThickness(5); }, [&] { digit.setThickness(8); },
         [&] { return digit.thickness() == 8; }},
        {"separation", [&] { digit.setSeparation(1); }, [&] { digit.setSeparation(3); },
         [&] { return digit.separation() == 3; }},
    };
    // The order matters: setCurrent runs while the start value still holds, setOther then changes
    // it, and the second setOther finds it already set. All rows share one digit, but each touches
    // only its own property.
    for (const auto& setter : setters) {
        EXPECT_EQ(paintsCausedBy(digit, setter.setCurrent), 0) << setter.property;
        EXPECT_GE(paintsCausedBy(digit, setter.setOther), 1) << setter.property;
        EXPECT_TRUE(setter.tookOther()) << setter.property;
        EXPECT_EQ(paintsCausedBy(digit, setter.setOther), 0) << setter.property << " again";
    }
}

TEST(TDigit, AValueWithTheSameSegmentsIsNotPaintedAgain) {
    TDigit digit;
    digit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&digit));
    // 10 is stored as given but lights the same segments as 0, so nothing has to be redrawn; 1
    // lights others and paints once.
    EXPECT_EQ(paintsCausedBy(digit, [&] { digit.setValue(10); }), 0);
    EXPECT_EQ(digit.value(), 10);
    EXPECT_EQ(paintsCausedBy(digit, [&] { digit.setValue(1); }), 1);
}

TEST(TDigit, AChangedFaceIsReportedAndLeftToTheCallerToPaint) {
    TDigit digit;
    digit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&digit));
    // The rows build on each other, since one digit goes through them all. 10 after 0 looks the
    // same and 4 looks different; the last row keeps 4 and changes only the colour, which sets
    // both flags.
    const struct {
        int value;
        TColor colorOn;
        bool looksDifferent, colorOnChanged;
    } faces[] = {
        {0, Colors::clYellow, false, false},
        {10, Colors::clYellow, false, false}, // drawn like 0
        {4, Colors::clYellow, true, false},
        {4, Colors::clDarkGray, true, true},
    };
    // changeFace stores value and colour but causes no paint, even when looksDifferent is true. A
    // caller that ignores the result leaves the old picture on the screen.
    for (const auto& face : faces) {
        TDigit::FaceChange change;
        EXPECT_EQ(
            paintsCausedBy(digit, [&] { change = digit.changeFace(face.value, face.colorOn); }), 0)
            << face.value;
        EXPECT_EQ(change.looksDifferent, face.looksDifferent) << face.value;
        EXPECT_EQ(change.colorOnChanged, face.colorOnChanged) << face.value;
        EXPECT_EQ(digit.value(), face.value);
        EXPECT_EQ(digit.colorOn(), face.colorOn);
    }
    // The new colour is drawn from then on, not an old picture.
    EXPECT_EQ(digit.grab().toImage().pixelColor(42, 22), Colors::toQColor(Colors::clDarkGray));
}

class TDigitPixels : public testing::Test {
protected:
    static constexpr TColor lit = Colors::clRed;
    static constexpr TColor unlit = Colors::rgb(0, 0, 200);
    static constexpr TColor background = Colors::clGreen;

    TDigitPixels() {
        digit.setColorOn(lit);
        digit.setColorOff(unlit);
        digit.setColor(background);
    }

    // Each call renders the digit again, so the pixel reflects the settings of that moment,
    // although the digit is not shown.
    QColor pixel(int x, int y) { return digit.grab().toImage().pixelColor(x, y); }

    TDigit digit;
};

TEST_F(TDigitPixels, SevenShowsLitAndUnlitSegmentsOnTheBackground) {
    digit.setValue(7);
    const QImage image = digit.grab().toImage();
    // Centres of the segments with a thickness of 5 in a 45 x 89 digit.
    EXPECT_EQ(image.pixelColor(22, 2), Colors::toQColor(lit)) << "top bar";
    // Columns run from 0 to 44, so a segment 5 thick at the right edge covers 40 to 44 and has its
    // centre at 42. The bottom bar's centre follows in the same way: 88 - 2 = 86.
    EXPECT_EQ(image.pixelColor(42, 22), Colors::toQColor(lit)) << "upper right";
    EXPECT_EQ(image.pixelColor(42, 66), Colors::toQColor(lit)) << "lower right";
    EXPECT_EQ(image.pixelColor(22, 44), Colors::toQColor(unlit)) << "middle bar";
    EXPECT_EQ(image.pixelColor(2, 22), Colors::toQColor(unlit)) << "upper left";
    EXPECT_EQ(image.pixelColor(22, 86), Colors::toQColor(unlit)) << "bottom bar";
    EXPECT_EQ(image.pixelColor(22, 22), Colors::toQColor(background)) << "upper inside";
    EXPECT_EQ(image.pixelColor(0, 0), Colors::toQColor(background)) << "corner";
}

TEST_F(TDigitPixels, ValueOutOfRangeIsDrawnAsZero) {
    const QImage zero = digit.grab().toImage();
    for (const int value : {-3, 10}) {
        digit.setValue(value);
        EXPECT_EQ(digit.value(), value);
        EXPECT_EQ(digit.grab().toImage(), zero) << value;
    }
}

TEST_F(TDigitPixels, ThicknessAndSeparationShapeTheSegments) {
    digit.setValue(8);
    // Just below a thin top bar lies the background; a thicker bar covers it.
    EXPECT_EQ(pixel(22, 6), Colors::toQColor(background));
    // With a thickness of 5 the top bar fills rows 0 to 4 and leaves row 6 to the background; with
    // 9 it fills 0 to 8 and covers it.
    digit.setThickness(9);
    EXPECT_EQ(pixel(22, 6), Colors::toQColor(lit));

    // Where the top bar meets the upper right segment, a wide gap shows the
    // background between their bevelled ends.
    digit.setThickness(5);
    // 42, 2 is the centre of the 5 x 5 corner where the two segments meet, which holds only with
    // the thickness back at 5.
    digit.setSeparation(4);
    EXPECT_EQ(pixel(42, 2), Colors::toQColor(background));
}

} // namespace
