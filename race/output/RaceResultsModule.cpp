/*
 * Has the module loader build the view, passing both arguments by address because `Factory` takes
 * pointers.
 */
#include "race/output/RaceResultsModule.h"

#include "platform/ModuleLoader.h"

Loaded<std::unique_ptr<RaceResultsView>> RaceResultsModule::Create(ModuleLoader& modules,
                                                                   const TakeRanking& takeRanking,
                                                                   const QString& documentsFolder) {
    return modules.make<RaceResultsModule>(&takeRanking, &documentsFolder);
}
