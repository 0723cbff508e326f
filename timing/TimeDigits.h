#pragma once

#include <array>
#include <cstdint>

// A time in milliseconds as the display shows it: hours (modulo 100), minutes,
// seconds and hundredths, every part cut, never rounded (1999 ms is 1 s 99).
struct TimeParts {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
};

TimeParts SplitTime(std::int32_t milliseconds);

// The eight digits of the main time, hh:mm.ss,hh, with which of them are lit: the
// leading zeros of hours and minutes are dimmed, the units of seconds and the fraction
// are always lit. Every display of the running time shows it by this one rule.
struct MainTimeFaces {
    std::array<int, 8> values{};
    std::array<bool, 8> lit{};
};

MainTimeFaces MainTimeFacesOf(const TimeParts& parts);
