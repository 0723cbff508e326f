#include "protocol/format/TimeText.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

struct TimeTextCase {
    std::int32_t milliseconds;
    const char* wholeSeconds;
    const char* tenths;
    const char* hundredths;
};

void PrintTo(const TimeTextCase& row, std::ostream* out) {
    *out << row.milliseconds << " ms";
}

class TimeTextTable : public testing::TestWithParam<TimeTextCase> {};

TEST_P(TimeTextTable, CutsAndTrimsAtEveryResolution) {
    const TimeTextCase& row = GetParam();
    EXPECT_EQ(TimeToText(row.milliseconds, 0), QString::fromLatin1(row.wholeSeconds));
    EXPECT_EQ(TimeToText(row.milliseconds, 1), QString::fromLatin1(row.tenths));
    EXPECT_EQ(TimeToText(row.milliseconds, 2), QString::fromLatin1(row.hundredths));
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, TimeTextTable,
    testing::Values(TimeTextCase{0, "0", "0,0", "0,00"}, TimeTextCase{9, "0", "0,0", "0,00"},
                    TimeTextCase{10, "0", "0,0", "0,01"}, TimeTextCase{500, "0", "0,5", "0,50"},
                    TimeTextCase{999, "0", "0,9", "0,99"}, TimeTextCase{5000, "5", "5,0", "5,00"},
                    TimeTextCase{10500, "10", "10,5", "10,50"},
                    TimeTextCase{59999, "59", "59,9", "59,99"},
                    TimeTextCase{60000, "1.00", "1.00,0", "1.00,00"},
                    TimeTextCase{65430, "1.05", "1.05,4", "1.05,43"},
                    TimeTextCase{600000, "10.00", "10.00,0", "10.00,00"},
                    TimeTextCase{3600000, "1:00.00", "1:00.00,0", "1:00.00,00"},
                    TimeTextCase{3723040, "1:02.03", "1:02.03,0", "1:02.03,04"},
                    TimeTextCase{36000000, "10:00.00", "10:00.00,0", "10:00.00,00"},
                    TimeTextCase{359999999, "99:59.59", "99:59.59,9", "99:59.59,99"},
                    TimeTextCase{360000000, "0", "0,0", "0,00"},
                    // The largest tick difference: hours wrap modulo 100.
                    TimeTextCase{std::numeric_limits<std::int32_t>::max(), "96:31.23", "96:31.23,6",
                                 "96:31.23,64"}));

TEST(TimeText, ResolutionAboveTwoWritesHundredths) {
    for (const std::int32_t milliseconds : {0, 10, 65430, 3723040}) {
        for (const int acc : {3, 9, std::numeric_limits<int>::max()})
            EXPECT_EQ(TimeToText(milliseconds, acc), TimeToText(milliseconds, 2))
                << milliseconds << " ms at resolution " << acc;
    }
}

TEST(TimeText, InvalidInputsGiveAWellFormedText) {
    // Negative times never come from a tick difference of a real run; they are
    // written like 0 ms rather than as a garbled text. A negative resolution
    // writes no fraction.
    for (const std::int32_t milliseconds :
         {-1, -10, -65430, std::numeric_limits<std::int32_t>::min()})
        EXPECT_EQ(TimeToText(milliseconds, 2), QStringLiteral("0,00")) << milliseconds << " ms";
    EXPECT_EQ(TimeToText(65430, -1), QStringLiteral("1.05"));
}

TEST(TrimLeadingZeros, StopsAtTheFirstSignificantDigitButKeepsTheSecondsUnits) {
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"00:00.05,00", "5,00"},        // zeros and all three separators go
        {"00:10.00,00", "10.00,00"},    // a zero after the first significant digit stays
        {"01:00.00,00", "1:00.00,00"},  // the hour's zero goes, the zero parts after it stay
        {"00:00.00,09", "0,09"},        // never more than seven characters
        {"00:00.00", "0"},              // no significant digit: still seven
        {"12:34.56,78", "12:34.56,78"}, // nothing leading to remove
        {"", ""},
    };
    for (const auto& row : cases)
        EXPECT_EQ(TrimLeadingZeros(QString::fromLatin1(row.text)), QString::fromLatin1(row.trimmed))
            << row.text;
}

} // namespace
