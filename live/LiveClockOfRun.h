#pragma once

#include "live/LiveSnapshot.h"

#include <cstdint>

class RunModel;

// The run's clock as spectators' pages and the broker's subscribers count it: its
// state, the time at the tick `now` and the display's resolution (`acc`, 0 to 2; any
// other value shows hundredths, as the settings read it).
LiveClock LiveClockOf(const RunModel& run, std::uint32_t now, int acc);
