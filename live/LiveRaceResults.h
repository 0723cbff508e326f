#pragma once

#include "live/LiveSnapshot.h"

#include <QHash>

struct RaceRanking;

// The race results as spectators see them, from the one ranking every window shows: per
// category the ranked, then those with a run to come, then DNF, DNS and DSQ; nobody
// without any result yet. Times and the time behind as the results window writes them
// ("+0,50").
struct LiveRaceResults {
    std::vector<LiveCategory> categories;
    std::vector<LiveResult> forerunners;
    // The rank of each start number that is ranked.
    QHash<int, int> rankOf;
};

LiveRaceResults LiveResultsOfRace(const RaceRanking& ranking);

class RaceStandings;

// The open race as the standings have ranked it last; nothing while no race is open.
std::optional<LiveRace> LiveRaceOf(const RaceStandings& standings);
