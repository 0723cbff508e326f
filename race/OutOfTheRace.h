#pragma once

#include "race/RaceTypes.h"

#include <set>
#include <vector>

// The start numbers a status (DNS, DNF or DSQ) of an earlier run of the race than the one
// in force has put out of the race: they do not start again, so the run entry's next
// starter goes past them. A status lifted since counts no more. Read from the record's
// kinds alone, without reading its lines again: it is asked at every RESET.
std::set<int> StartNumbersOutOfTheRace(const std::vector<TimingEvent>& record);
