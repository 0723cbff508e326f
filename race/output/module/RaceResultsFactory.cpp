// The race results as a module of their own (see RaceResultsModule.h).
#include "race/output/RaceResultsModule.h"

namespace {

RaceResultsView* CreateView(const RaceResultsModule::TakeRanking* takeRanking,
                            const QString* documentsFolder) {
    return CreateRaceResultsView(*takeRanking, *documentsFolder).release();
}

} // namespace

KRONALT_MODULE_FACTORY(RaceResultsModule, CreateView)
