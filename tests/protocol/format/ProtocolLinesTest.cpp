/*
 * Fixes the exact text of the protocol's lines. Whole lines are compared, so the blanks that fill
 * a column count as much as the digits.
 */
#include "protocol/format/ProtocolLines.h"

#include <gtest/gtest.h>

namespace {

struct TimeOfDayCase {
    QTime time;
    const char* expected;
};

// Hours are filled to two places with a blank, minutes and seconds with zeros: 9:05:03 becomes "
// 9:05.03".
TEST(ProtocolLines, TimeOfDayKeepsOnlyTheHoursBlank) {
    const TimeOfDayCase cases[] = {
        {QTime(9, 5, 3), " 9:05.03"},    {QTime(14, 0, 0), "14:00.00"},
        {QTime(0, 0, 7), " 0:00.07"},    {QTime(23, 59, 59), "23:59.59"},
        {QTime(10, 10, 10), "10:10.10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProtocolLines::TimeOfDay(c.time), QString::fromLatin1(c.expected))
            << c.time.toString().toStdString();
}

// The run time takes 12 places, the lap number 4 before its point and the lap time 8, all aligned
// right. Nothing separates columns that are full, as "1.0012345." shows.
TEST(ProtocolLines, ColumnsAreMinimumWidthsAndNeverCut) {
    // 11 characters still fit the run time column of 12.
    EXPECT_EQ(ProtocolLines::SplitLine(QStringLiteral("A"), QStringLiteral("10:00.00,00"), 12,
                                       QStringLiteral("1.00,00")),
              QStringLiteral("A  Split : 10:00.00,00  12. 1.00,00"));
    // A lap number or lap time wider than its column pushes the line on.
    EXPECT_EQ(ProtocolLines::StopLine(QStringLiteral("H"), QStringLiteral("1.00"), 12345,
                                      QStringLiteral("12:34.56,78")),
              QStringLiteral("H  Stopp :        1.0012345.12:34.56,78"));
    // Without a lap the line ends after the run time, with no blanks for the missing columns.
    EXPECT_EQ(ProtocolLines::StopLine(QStringLiteral("H"), QStringLiteral("0,00")),
              QStringLiteral("H  Stopp :        0,00"));
}

TEST(ProtocolLines, NumberLineKeepsTheBlankOfAnEmptyName) {
    EXPECT_EQ(ProtocolLines::NumberLine(3, QString()), QStringLiteral("     Nr. : 3 "));
    EXPECT_EQ(ProtocolLines::NumberLine(1000000, QStringLiteral("Anna Maier")),
              QStringLiteral("     Nr. : 1000000 Anna Maier"));
}

TEST(ProtocolLines, MarkTellsHandFromBarrier) {
    EXPECT_EQ(ProtocolLines::Mark(false), QStringLiteral("H"));
    EXPECT_EQ(ProtocolLines::Mark(true), QStringLiteral("A"));
}

// Otherwise the pasted second line would stand in the protocol as a split that was never timed.
// Each character is replaced by one blank, so CR LF leaves two.
TEST(ProtocolLines, ANameWithLineBreaksStaysOneHeaderLine) {
    const QString pasted =
        QStringLiteral("Anna\r\nH  Split :     1.05,43   1.    0,00\u2028x\u2029y\tz\u0085");
    const QString line = ProtocolLines::NumberLine(7, pasted);
    EXPECT_EQ(line,
              QStringLiteral("     Nr. : 7 Anna  H  Split :     1.05,43   1.    0,00 x y z "));
}

} // namespace
