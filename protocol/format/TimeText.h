#pragma once

#include <QString>
#include <cstdint>

// Length of the hh:mm.ss part of a time text. It decides which parts are
// written and which are zero-filled; at 8 every part is present and filled
// to two digits before the leading zeros are trimmed.
inline constexpr int TimeTextWidth = 8;

// The text form of a run time, e.g. 65430 ms gives "1.05,43" at resolution 2.
// `acc` is the resolution: 0 whole seconds, 1 tenths, 2 (or more) hundredths;
// every part is cut, never rounded, and hours count modulo 100. A negative
// resolution gives whole seconds. Negative times are not run times: they are
// written as 0 ms is.
QString TimeToText(std::int32_t milliseconds, int acc);

// Drops the leading zeros and separators of a time text, up to the first digit
// 1..9 but never more than 7 characters, so the units digit of the seconds
// always stays.
QString TrimLeadingZeros(const QString& text);
