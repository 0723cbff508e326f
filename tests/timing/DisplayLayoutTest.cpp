/*
 * Checks how the time display is laid out for resolutions of 0, 1 and 2 decimals, and how its
 * colours are applied. The layout cases run on a panel inside a shown owner of fixed size, and the
 * colour test builds its own display.
 */
#include "timing/DisplayLayout.h"

#include "controls/TDigit.h"
#include "timing/TimeDisplay.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    int acc;
    int panelWidth;
    int panelLeft;
    bool tenths, hundredths;
    int lab100Left;
    const char* lab100Text;
};

class DisplayLayout : public ::testing::TestWithParam<LayoutCase> {
protected:
    DisplayLayout() {
        owner.resize(491, 241);
        // isVisible() is false for children of a hidden parent, so the owner has to be shown.
        owner.show();
    }
    QWidget owner;
    TimeDisplay display{&owner};
};

} // namespace

TEST_P(DisplayLayout, SizesAndCentresThePanelForTheResolution) {
    const LayoutCase& c = GetParam();
    // Starting from the full layout makes the smaller resolutions prove that they hide digits
    // again.
    LayoutForResolution(display, 2);
    LayoutForResolution(display, c.acc);
    EXPECT_EQ(display.width(), c.panelWidth);
    EXPECT_EQ(display.x(), c.panelLeft);
    EXPECT_EQ(display.Digit7->isVisible(), c.tenths);
    EXPECT_EQ(display.Digit21->isVisible(), c.tenths);
    EXPECT_EQ(display.Digit8->isVisible(), c.hundredths);
    EXPECT_EQ(display.Digit22->isVisible(), c.hundredths);
    EXPECT_EQ(display.LabSec->isVisible(), c.acc > 0);
    EXPECT_EQ(display.LabSec2->isVisible(), c.acc > 0);
    EXPECT_EQ(display.Lab_100->isVisible(), c.acc > 0);
    EXPECT_EQ(display.Lab_100->x(), c.lab100Left);
    EXPECT_EQ(display.Lab_100->text(), QString::fromLatin1(c.lab100Text));
}

// The panel is centred in the owner's 491 pixels: (491 - 373) / 2 = 59, (491 - 445) / 2 = 23, and
// 0 at full width.
INSTANTIATE_TEST_SUITE_P(Resolutions, DisplayLayout,
                         ::testing::Values(LayoutCase{0, 373, 59, false, false, 376, "1/-80"},
                                           LayoutCase{1, 445, 23, true, false, 396, "1/10"},
                                           LayoutCase{2, 491, 0, true, true, 416, "1/100"}));

TEST(DisplayColors, ApplyPaintsEverythingInTheDigitColourUntilTheNextShowTime) {
    QWidget owner;
    TimeDisplay display(&owner);
    const DisplayColors colors{Colors::rgb(0, 0, 128), Colors::clWhite, Colors::clGray};
    ApplyDisplayColors(display, colors);
    for (const TDigit* digit : display.digits()) {
        EXPECT_EQ(digit->colorOn(), Colors::clWhite);
        // Unlit segments take the background colour and so cannot be seen.
        EXPECT_EQ(digit->colorOff(), colors.window);
        EXPECT_EQ(digit->color(), colors.window);
    }
    for (const QLabel* label : display.labels())
        EXPECT_EQ(labelColor(label), Colors::clWhite);

    // ShowTime colours digits anew: the first turns grey while the sixth stays white.
    display.ShowTime(1, 0);
    EXPECT_EQ(display.Digit1->colorOn(), Colors::clGray);
    EXPECT_EQ(display.Digit6->colorOn(), Colors::clWhite);
}
