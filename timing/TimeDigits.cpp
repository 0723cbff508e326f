/*
 * Cuts a millisecond count into display parts with integer division and turns those parts into
 * eight single digits, each with a flag for lit or dimmed.
 */
#include "timing/TimeDigits.h"

TimeParts SplitTime(std::int32_t milliseconds) {
    // 3,661,239 ms gives 366,123 here, hence 1 h, 1 min, 1 s and 23 hundredths.
    const std::int32_t centiseconds = milliseconds / 10;
    return {.hours = static_cast<int>((centiseconds / 360000) % 100),
            .minutes = static_cast<int>((centiseconds / 6000) % 60),
            .seconds = static_cast<int>((centiseconds / 100) % 60),
            .hundredths = static_cast<int>(centiseconds % 100)};
}

MainTimeFaces MainTimeFacesOf(const TimeParts& p) {
    return {.values = {p.hours / 10, p.hours % 10, p.minutes / 10, p.minutes % 10, p.seconds / 10,
                       p.seconds % 10, p.hundredths / 10, p.hundredths % 10},
            .lit = {p.hours / 10 > 0, p.hours > 0, p.minutes / 10 + p.hours > 0,
                    p.minutes + p.hours > 0, p.minutes + p.hours + p.seconds / 10 > 0, true, true,
                    true}};
}
