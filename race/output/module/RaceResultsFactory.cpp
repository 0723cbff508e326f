// The race results as a module of their own (see RaceResultsModule.h).
#include "platform/FeatureModule.h"
#include "race/output/RaceResultsModule.h"

KRONALT_FEATURE_FACTORY RaceResultsView*
KronaltCreateRaceResultsView(const RaceResultsModule::TakeRanking* takeRanking,
                             const QString* documentsFolder) {
    return CreateRaceResultsView(*takeRanking, *documentsFolder).release();
}
