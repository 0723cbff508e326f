#include "features/race/RaceFeature.h"

#include "feature/FeatureContext.h"
#include "features/race/RaceCommands.h"
#include "features/race/RaceMenu.h"
#include "platform/ApplicationLocation.h"

RaceFeature::RaceFeature(FeatureContext& context)
    : menu_(BuildRaceMenu(context.controls.topBar(), context.controls.abortRun())),
      commands_(std::make_unique<RaceCommands>(context.window, menu_, context.race, context.run,
                                               context.protocol,
                                               context.platform.location.documentsFolder())) {}

// Goes before the run controller, whose start list it takes back.
RaceFeature::~RaceFeature() = default;
