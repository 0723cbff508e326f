/*
 * Checks that TimeStampFileName turns a date and time into sortable text down to the minute.
 */
#include "protocol/format/TimeStampFileName.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeStampFileName, IsYearMonthDayHourMinuteWithLeadingZeros) {
    struct StampCase {
        QDateTime time;
        const char* name;
    };
    // Seconds are cut, not rounded: 23:59:59.999 stays 23-59 on the same day.
    const StampCase cases[] = {
        {QDateTime(QDate(2009, 11, 3), QTime(17, 5, 59)), "2009-11-03-17-05"},
        {QDateTime(QDate(2026, 1, 2), QTime(0, 0)), "2026-01-02-00-00"},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)), "2026-12-31-23-59"},
    };
    for (const StampCase& c : cases)
        EXPECT_EQ(TimeStampFileName(c.time), QLatin1String(c.name));
}

} // namespace
