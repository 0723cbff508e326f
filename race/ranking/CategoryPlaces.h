#pragma once

#include "race/RaceTypes.h"
#include "race/ranking/RaceRanking.h"

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

struct ProtocolRun;

// The place of each finished run in its category, as the audience display names it
// ("2. in Damen"). A run of the first of two runs of the race has its place among the
// first run's times; a run of the last run has the race's place (by the sum of both), so
// the crowd sees what the results will say. A category-less or unlisted start number, a
// run that a status puts out of the ranking, and a run the ranking has not seen (another
// time than the one ranked, as after a false start run again) have none.
class CategoryPlaces {
public:
    CategoryPlaces() = default;
    CategoryPlaces(const Race& race, const std::vector<Participant>& startList,
                   const RaceRuns& runs);
    // The same, given the race already ranked after its last run.
    CategoryPlaces(const RaceRanking& ranked, const std::vector<Participant>& startList,
                   const RaceRuns& runs);

    // The place text, or an empty one.
    QString of(const ProtocolRun& run) const;

private:
    struct Place {
        QString time; // as the protocol wrote it
        QString text;
    };
    // Per run of the race, by start number.
    std::vector<QHash<int, Place>> places_;
};

// What a worker needs to place a race's runs, taken on the GUI thread: the race, its
// start list and its timing record; the job ranks wherever it runs.
std::function<CategoryPlaces()> CategoryPlacesJob(Race race, std::vector<Participant> startList,
                                                  std::vector<TimingEvent> record);
