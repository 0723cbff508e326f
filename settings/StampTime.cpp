/*
 * Converts between Qt date-times and day numbers and keeps such a number in the settings key.
 * Whole days and the time of day are handled apart, because the fraction counts forwards on both
 * sides of the epoch. The registry functions catch a failed read or write of the value itself.
 */
#include "settings/StampTime.h"

#include "platform/Registry.h"

#include <cmath>

namespace {

constexpr qint64 millisecondsPerDay = 86'400'000;
const QDate oleEpoch(1899, 12, 30);
// 1 January 100 and 1 January 10000.
constexpr double firstOleDay = -657434.0;
constexpr double endOleDay = 2958466.0;

} // namespace

double DateTimeToOleDate(const QDateTime& dateTime) {
    const QDateTime local = dateTime.toLocalTime();
    const auto days = static_cast<double>(oleEpoch.daysTo(local.date()));
    const double fraction = local.time().msecsSinceStartOfDay() / double(millisecondsPerDay);
    // Before the epoch the whole days count backwards while the time of day still
    // counts forwards: -1.25 is 29 December 1899, 06:00.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime OleDateToDateTime(double oleDate) {
    // The limit is one day below firstOleDay, since -657434.75 is still 1 January 100, at 18:00.
    if (!std::isfinite(oleDate) || oleDate <= firstOleDay - 1.0 || oleDate >= endOleDay)
        return {};
    const double wholeDays = std::trunc(oleDate);
    // abs() makes -1.25 six hours into day -1, not six hours before it.
    qint64 milliseconds = std::llround(std::abs(oleDate - wholeDays) * double(millisecondsPerDay));
    QDate date = oleEpoch.addDays(static_cast<qint64>(wholeDays));
    // Rounding can fill the day: 1.999999999999 gives 86,400,000 ms, which QTime cannot hold, so
    // it becomes day 2 at 00:00.
    if (milliseconds == millisecondsPerDay) {
        date = date.addDays(1);
        milliseconds = 0;
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(milliseconds)));
}

bool WriteStampTime(Registry& registry, const QString& keyPath, double stamp) {
    const auto key = registry.openKey(keyPath, RegistryOpenMode::CreateIfMissing);
    if (!key)
        return false;
    try {
        key->writeDouble(StampTimeValueName, stamp);
    } catch (const ERegistryError&) {
        // Without a stored stamp the run only loses its recovery after a restart.
    }
    return true;
}

std::optional<double> ReadStampTime(Registry& registry, const QString& keyPath) {
    const auto key = registry.openKey(keyPath, RegistryOpenMode::ExistingOnly);
    if (!key)
        return std::nullopt;
    try {
        // A stored 0.0 comes back as 0.0, not as nullopt; the caller has to read it as no open
        // run.
        return key->readDouble(StampTimeValueName);
    } catch (const ERegistryError&) {
        return std::nullopt;
    }
}
