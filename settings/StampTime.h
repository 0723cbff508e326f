#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

class Registry;

// The wall clock of the last START of a run that has not been stopped, in the
// settings key; 0.0 when no run is open.
inline constexpr QStringView StampTimeValueName = u"StampTime";

// The OLE Automation date of a local date and time: days since 30 December 1899,
// 00:00, with the time of day as the fraction.
double DateTimeToOleDate(const QDateTime& dateTime);
// Local date and time to the millisecond; invalid when the number is not finite or
// lies outside the years 100 to 9999 that OLE dates cover.
QDateTime OleDateToDateTime(double oleDate);

// Stores the stamp, creating the key when needed. Returns whether the key could be
// opened; a refused write is ignored, since a run goes on whether or not its stamp
// could be kept.
bool WriteStampTime(Registry& registry, const QString& keyPath, double stamp);

// The stored stamp; nullopt when the key or a readable value is missing. Never
// creates the key.
std::optional<double> ReadStampTime(Registry& registry, const QString& keyPath);
