/*
 * Makes the features one after another and hands them to the caller, who owns them. All share the
 * one context by reference; only the exports feature also gets the export controls and the
 * template's path. If a constructor throws, the features already made are destroyed with the
 * vector.
 */
#include "app/FeatureList.h"

#include "feature/FeatureContext.h"
#include "features/broker/BrokerFeature.h"
#include "features/exports/ExportsFeature.h"
#include "features/livepage/LivePageFeature.h"
#include "features/race/RaceFeature.h"
#include "features/results/ResultsFeature.h"
#include "features/scoreboard/ScoreboardFeature.h"
#include "features/tones/TonesFeature.h"

std::vector<std::unique_ptr<Feature>> CreateFeatures(FeatureContext& context,
                                                     const ExportControls& exports,
                                                     const QString& wordTemplatePath) {
    std::vector<std::unique_ptr<Feature>> features;
    // Each constructor finds the context as the features before it left it.
    features.push_back(std::make_unique<ExportsFeature>(context, exports, wordTemplatePath));
    features.push_back(std::make_unique<RaceFeature>(context));
    features.push_back(std::make_unique<ResultsFeature>(context));
    features.push_back(std::make_unique<ScoreboardFeature>(context));
    features.push_back(std::make_unique<LivePageFeature>(context));
    features.push_back(std::make_unique<TonesFeature>(context));
    features.push_back(std::make_unique<BrokerFeature>(context));
    return features;
}
