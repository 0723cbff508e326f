/*
 * Checks which digits ShowTime sets for a time and which of them are lit or dimmed. Each row is
 * turned into one string of values and colour marks, so a single comparison covers both and a
 * failure shows the whole row. A table runs the same times through both rows, and a separate test
 * goes from a long time back to zero.
 */
#include "timing/TimeDisplay.h"

#include "controls/TDigit.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

constexpr TColor lit = Colors::clYellow;
constexpr TColor dim = Colors::clDarkGray;

// A row as text: each digit's value followed by "+" when lit or "-" when dimmed,
// separators as ":", "." and "," with the same mark, e.g. "0-0-:-0-0-.-0-0+,".
struct RowCase {
    std::int32_t milliseconds;
    const char* row1;
    const char* row2;
};

// A colour that is neither of the two becomes "?", which no expected text contains, so it fails
// the comparison.
std::string mark(TColor color) {
    return color == lit ? "+" : color == dim ? "-" : "?";
}

std::string digitText(const TDigit* digit) {
    return std::to_string(digit->value()) + mark(digit->colorOn());
}

// Row 1 adds no mark after its comma, while row 2 marks the colour of LabSec2 there. The expected
// texts of the two rows therefore differ even when the digits look alike.
std::string row1Text(const TimeDisplay& d) {
    return digitText(d.Digit1) + digitText(d.Digit2) + ":" + mark(labelColor(d.LabHour)) +
           digitText(d.Digit3) + digitText(d.Digit4) + "." + mark(labelColor(d.LabMin)) +
           digitText(d.Digit5) + digitText(d.Digit6) + "," + digitText(d.Digit7) +
           digitText(d.Digit8);
}

std::string row2Text(const TimeDisplay& d) {
    return digitText(d.Digit12) + digitText(d.Digit13) + ":" + mark(labelColor(d.LabHour2)) +
           digitText(d.Digit15) + digitText(d.Digit16) + "." + mark(labelColor(d.LabMin2)) +
           digitText(d.Digit18) + digitText(d.Digit19) + "," + mark(labelColor(d.LabSec2)) +
           digitText(d.Digit21) + digitText(d.Digit22);
}

class TimeDisplayRules : public ::testing::TestWithParam<RowCase> {
protected:
    // The owner must be declared before the display: members are destroyed in reverse order, so
    // the display leaves its parent before the parent would try to delete it.
    QWidget owner;
    TimeDisplay display{&owner};
};

} // namespace

TEST_P(TimeDisplayRules, ShowsDigitsLitAndDimmedInBothRows) {
    const RowCase& c = GetParam();
    display.ShowTime(1, c.milliseconds);
    display.ShowTime(2, c.milliseconds);
    EXPECT_EQ(row1Text(display), c.row1) << c.milliseconds << " ms in row 1";
    EXPECT_EQ(row2Text(display), c.row2) << c.milliseconds << " ms in row 2";
}

// At 0 ms row 1 keeps its last seconds digit and the fraction lit while row 2 is fully dimmed.
// 1,999 ms shows 1,99, as the time is cut and not rounded.
INSTANTIATE_TEST_SUITE_P(
    Table, TimeDisplayRules,
    ::testing::Values(RowCase{0, "0-0-:-0-0-.-0-0+,0+0+", "0-0-:-0-0-.-0-0-,-0-0-"},
                      RowCase{10, "0-0-:-0-0-.-0-0+,0+1+", "0-0-:-0-0-.-0-0+,+0+1+"},
                      RowCase{1999, "0-0-:-0-0-.-0-1+,9+9+", "0-0-:-0-0-.-0-1+,+9+9+"},
                      RowCase{59990, "0-0-:-0-0-.-5+9+,9+9+", "0-0-:-0-0-.-5+9+,+9+9+"},
                      RowCase{60000, "0-0-:-0-1+.+0+0+,0+0+", "0-0-:-0-1+.+0+0+,+0+0+"},
                      RowCase{3600000, "0-1+:+0+0+.+0+0+,0+0+", "0-1+:+0+0+.+0+0+,+0+0+"},
                      RowCase{36000000, "1+0+:+0+0+.+0+0+,0+0+", "1+0+:+0+0+.+0+0+,+0+0+"},
                      // Hours count modulo 100: 100 hours look exactly like zero.
                      RowCase{360000000, "0-0-:-0-0-.-0-0+,0+0+", "0-0-:-0-0-.-0-0-,-0-0-"}));

TEST(TimeDisplay, RowOneStaysCorrectWhenTheTimeFallsBackToZero) {
    // After a reset the dimmed colours must come back, not stay lit from the run.
    QWidget owner;
    TimeDisplay display(&owner);
    // This is 01:02.03,04, which lights all but the leading hour digit, so the zero that follows
    // has to dim the hours, the minutes and the tens of seconds again.
    display.ShowTime(1, 3723040);
    display.ShowTime(1, 0);
    EXPECT_EQ(row1Text(display), "0-0-:-0-0-.-0-0+,0+0+");
}
