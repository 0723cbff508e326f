#pragma once

#include "race/output/RaceResultsView.h"

#include <QString>
#include <functional>
#include <memory>

class FeatureModule;

// The module that holds the race results' window, printout and files, with the print
// support and the .xlsx writer: loaded when the race results are first shown.
namespace RaceResultsModule {
inline constexpr auto name = "kronalt-race-results";
inline constexpr auto factory = "KronaltCreateRaceResultsView";
using TakeRanking = std::function<std::function<RaceRanking()>()>;
using Factory = RaceResultsView* (*)(const TakeRanking*, const QString*);

// CreateRaceResultsView from the module; nothing when it cannot be loaded, and then
// `why` says so.
std::unique_ptr<RaceResultsView> Create(FeatureModule& module, const TakeRanking& takeRanking,
                                        const QString& documentsFolder, QString& why);
} // namespace RaceResultsModule
