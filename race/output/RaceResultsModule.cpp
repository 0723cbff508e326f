#include "race/output/RaceResultsModule.h"

#include "platform/FeatureModule.h"

std::unique_ptr<RaceResultsView> RaceResultsModule::Create(FeatureModule& module,
                                                           const TakeRanking& takeRanking,
                                                           const QString& documentsFolder,
                                                           QString& why) {
    const auto make = module.function<Factory>(factory);
    if (make == nullptr) {
        why = module.errorString();
        return nullptr;
    }
    return std::unique_ptr<RaceResultsView>(make(&takeRanking, &documentsFolder));
}
