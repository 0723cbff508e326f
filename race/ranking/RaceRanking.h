#pragma once

#include "race/RaceRuns.h"
#include "race/RaceTypes.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// A time as it was timed: the milliseconds cut to the digits it was timed with.
struct RaceTime {
    std::int32_t milliseconds = 0;
    int fractionDigits = 2;
    QString text;

    friend bool operator==(const RaceTime&, const RaceTime&) = default;
};

// What one run of the race gave a participant: a time, a status, or nothing yet.
struct RunResult {
    std::optional<RaceTime> time;
    std::optional<RunStatus> status;
    QString reason; // of a DSQ
};

// Where a participant stands in the category: ranked first, then those who have not yet
// finished every run, then the runs that ended with a status (DNF, DNS, DSQ in that order),
// and last those without any result yet.
enum class Standing { Ranked, Incomplete, Dnf, Dns, Dsq, NotStarted };

struct RankedEntry {
    Participant participant;
    std::vector<RunResult> runs; // one per run of the race
    Standing standing = Standing::NotStarted;
    int rank = 0; // 0 unless ranked
    // One run: its time; two runs: the sum of both. Only for ranked entries.
    std::optional<RaceTime> total;
    std::optional<RaceTime> behind; // behind the category's leader; ranked entries only
};

struct RankedCategory {
    QString name; // empty for participants without a category
    std::vector<RankedEntry> entries;
};

struct RaceRanking {
    Race race;
    std::vector<RankedCategory> categories;
};

// The categories follow the order in which the start list first names them; timed start
// numbers that the start list does not know come last, in a category of their own
// (UnlistedCategory()), as they come after every listed one. Within a category: rank by the total,
// equal totals share a rank
// ("1, 2, 2, 4") and go by start number; a status in any run puts a participant out of
// the ranking, the status of the earliest run deciding the group. Times compare as they
// were timed, so a run timed in hundredths never ties with one cut to tenths later.
// Of several times or statuses for one start number and run, the last counts; a status
// outweighs a time of the same run (a disqualification after the finish).
RaceRanking RankRace(const Race& race, const std::vector<Participant>& startList,
                     const RaceRuns& runs);

// The name of the category of timed start numbers the start list does not hold.
QString UnlistedCategory();
