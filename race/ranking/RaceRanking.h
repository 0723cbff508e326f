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
// and last those without any result yet. Forerunners are timed and never ranked.
enum class Standing { Ranked, Incomplete, Dnf, Dns, Dsq, NotStarted, Forerunner };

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
    // The standings are after this run of the race: the last run anyone of the race has
    // finished (1 before the first finish), so between the two runs the first run's
    // standings are ranked.
    int rankedRuns = 1;
    std::vector<RankedCategory> categories;
    // Timed but never ranked: the start list's forerunners and start numbers it does not
    // hold, in the start list's order, then in the order of their numbers.
    std::vector<RankedEntry> forerunners;
};

// The categories follow the order in which the start list first names them. Within a
// category: rank by the total of the runs ranked so far, equal totals share a rank
// ("1, 2, 2, 4") and go by start number; a status in any run puts a participant out of
// the ranking, the status of the earliest run deciding the group. Times compare as they
// were timed, so a run timed in hundredths never ties with one cut to tenths later.
// Of several times or statuses for one start number and run, the last counts; a status
// outweighs a time of the same run (a disqualification after the finish).
RaceRanking RankRace(const Race& race, const std::vector<Participant>& startList,
                     const RaceRuns& runs);

// The name of the category of timed start numbers the start list does not hold.
QString UnlistedCategory();
// The category that marks a forerunner in the start list ("Vorläufer").
QString ForerunnerCategory();
// Whether the start list's line is a forerunner's: the category names it, whatever its case.
bool IsForerunner(const Participant& participant);
