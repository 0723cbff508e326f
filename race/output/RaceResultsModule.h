#pragma once

#include "platform/Loaded.h"
#include "platform/ModuleInterface.h"
#include "race/output/RaceResultsView.h"

#include <QString>
#include <functional>
#include <memory>

class ModuleLoader;

// The module that holds the race results' window, printout and files, with the print
// support and the .xlsx writer: loaded when the race results are first shown.
struct RaceResultsModule {
    KRONALT_MODULE_INTERFACE(RaceResultsModule, "kronalt-race-results",
                             "de.kronalt.RaceResultsView/2");
    using TakeRanking = std::function<std::function<RaceRanking()>()>;
    using Factory = RaceResultsView*(const TakeRanking* takeRanking,
                                     const QString* documentsFolder);

    // CreateRaceResultsView from the module, or why it cannot be loaded.
    static Loaded<std::unique_ptr<RaceResultsView>>
    Create(ModuleLoader& modules, const TakeRanking& takeRanking, const QString& documentsFolder);
};
