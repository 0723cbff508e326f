#pragma once

#include "race/ranking/RaceRanking.h"

// A race of two runs with ties, statuses in either run and three categories, the men
// first in the start list.
inline Participant RacePerson(int number, const char* surname, const char* category,
                              const char* firstName = "", const char* club = "") {
    return Participant{number, surname, firstName, club, category, std::nullopt};
}

inline TimedRun FixtureTimed(int number, int run, std::int32_t milliseconds, int digits = 2) {
    return TimedRun{number, run, milliseconds, digits, {}};
}

inline const std::vector<Participant>& FixtureStartList() {
    static const std::vector<Participant> list{
        RacePerson(10, "Hans", "Herren"), RacePerson(1, "Anna", "Damen"),
        RacePerson(2, "Berta", "Damen"),  RacePerson(11, "Ingo", "Herren"),
        RacePerson(3, "Cora", "Damen"),   RacePerson(4, "Dora", "Damen"),
        RacePerson(5, "Eva", "Damen"),    RacePerson(6, "Frida", "Damen"),
        RacePerson(7, "Gerda", "Damen"),  RacePerson(20, "Jan", "Jugend"),
    };
    return list;
}

inline const RaceRuns& FixtureRuns() {
    static const RaceRuns runs{
        {
            FixtureTimed(1, 1, 50'000), FixtureTimed(1, 2, 51'000), FixtureTimed(2, 1, 50'500),
            FixtureTimed(2, 2, 50'500),
            // Timed in tenths: the 49 ms below them do not count, so the sum ties.
            FixtureTimed(7, 1, 50'949, 1), FixtureTimed(7, 2, 50'100), FixtureTimed(3, 1, 49'000),
            FixtureTimed(3, 2, 53'450), FixtureTimed(4, 1, 48'000), FixtureTimed(4, 2, 47'000),
            FixtureTimed(6, 1, 47'000), FixtureTimed(5, 2, 45'000), FixtureTimed(10, 1, 60'000),
            FixtureTimed(10, 2, 61'000), FixtureTimed(11, 1, 59'000), FixtureTimed(99, 1, 70'000),
            FixtureTimed(99, 2, 70'000), FixtureTimed(10, 3, 1'000), // a run the race does not have
        },
        {
            StatusEntry{4, 2, RunStatus::Dsq, "Tor 7 ausgelassen"},
            StatusEntry{6, 2, RunStatus::Dns, {}},
            StatusEntry{6, 1, RunStatus::Dnf, {}}, // the earlier run decides the group
            StatusEntry{5, 1, RunStatus::Dns, {}},
        },
    };
    return runs;
}
