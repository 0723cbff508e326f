/*
 * Checks the conversion between local date-times and OLE date numbers, and the storing of such a
 * number as the "StampTime" value of a registry key. The conversion cases run both ways, so a
 * rounding error in either direction shows. Each storing test starts with an empty FakeRegistry,
 * whose switches refuse new keys or writes.
 */
#include "settings/StampTime.h"

#include "support/FakeRegistry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

const QString keyPath = QStringLiteral("\\Software\\Kronalt");

QDateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                int millisecond = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, millisecond));
}

TEST(OleDate, ConvertsLocalDateAndTimeBothWays) {
    // Whole days count from 30 December 1899 and the fraction is the time of day, even before that
    // date: -1.25 is 29 December 06:00, not 28 December 18:00.
    const struct {
        QDateTime dateTime;
        double oleDate;
    } cases[] = {
        {local(1899, 12, 30), 0.0},
        {local(1900, 1, 1), 2.0},
        {local(2000, 1, 1, 6), 36526.25},
        {local(1899, 12, 29, 6), -1.25},
        {local(1899, 12, 30, 18), 0.75},
        {local(2026, 12, 16, 9, 5, 3, 250), 46372.0 + 32'703'250.0 / 86'400'000.0},
        {local(9999, 12, 31, 23, 59, 59), 2958465.0 + 86'399'000.0 / 86'400'000.0},
    };
    for (const auto& [dateTime, oleDate] : cases) {
        SCOPED_TRACE(dateTime.toString(Qt::ISODateWithMs).toStdString());
        EXPECT_DOUBLE_EQ(DateTimeToOleDate(dateTime), oleDate);
        EXPECT_EQ(OleDateToDateTime(oleDate), dateTime);
    }
    EXPECT_EQ(DateTimeToOleDate(local(2000, 1, 1, 6).toUTC()), 36526.25);
}

TEST(OleDate, KeepsEveryMillisecondOfTheDay) {
    for (const int millisecond : {0, 1, 499, 500, 43'200'001, 86'399'999}) {
        const QDateTime dateTime(QDate(2027, 3, 1), QTime::fromMSecsSinceStartOfDay(millisecond));
        EXPECT_EQ(OleDateToDateTime(DateTimeToOleDate(dateTime)), dateTime) << millisecond;
    }
}

TEST(OleDate, NumbersOutsideTheDateRangeGiveNoDate) {
    // The last two lie one day outside the range: 2958465 is 31 December 9999 and -657434 is 1
    // January 100.
    for (const double oleDate :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1e300,
          2958466.0, -657435.0}) {
        EXPECT_FALSE(OleDateToDateTime(oleDate).isValid()) << oleDate;
    }
    EXPECT_EQ(OleDateToDateTime(-657434.5), local(100, 1, 1, 12));
}

TEST(StampTime, WriteCreatesTheKeyAndReadDoesNot) {
    FakeRegistry registry;
    EXPECT_EQ(ReadStampTime(registry, keyPath), std::nullopt);
    EXPECT_FALSE(registry.hasKey(keyPath));

    EXPECT_TRUE(WriteStampTime(registry, keyPath, 46372.37851));
    EXPECT_EQ(registry.valueNames(keyPath), QStringList{"StampTime"});
    EXPECT_EQ(ReadStampTime(registry, keyPath), 46372.37851);

    EXPECT_TRUE(WriteStampTime(registry, keyPath, 0.0));
    EXPECT_EQ(ReadStampTime(registry, keyPath), 0.0);

    registry.setValue(keyPath, RegistryValue::string("StampTime", "46372"));
    EXPECT_EQ(ReadStampTime(registry, keyPath), std::nullopt);
}

TEST(StampTime, RefusedWriteIsIgnoredButAMissingKeyIsTold) {
    FakeRegistry registry;
    registry.refuseCreate = true;
    EXPECT_FALSE(WriteStampTime(registry, keyPath, 46372.5));

    // setValue() creates the key in spite of refuseCreate, so the next write reaches the store and
    // is refused there; it still returns true, and the old 46000.0 stays.
    registry.setValue(keyPath, RegistryValue::binaryDouble("StampTime", 46000.0));
    registry.refuseWrites = true;
    EXPECT_TRUE(WriteStampTime(registry, keyPath, 0.0));
    EXPECT_EQ(ReadStampTime(registry, keyPath), 46000.0);
}

} // namespace
