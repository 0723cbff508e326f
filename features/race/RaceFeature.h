#pragma once

#include "feature/Feature.h"
#include "features/race/RaceMenu.h"

#include <QString>
#include <memory>

class RaceCommands;
struct FeatureContext;

// The race menu ("Rennen") in the top bar and its commands: a race file made, opened
// and closed, its data, its start list, its runs and statuses.
class RaceFeature final : public Feature {
public:
    explicit RaceFeature(FeatureContext& context);
    ~RaceFeature() override;

    RaceCommands& commands() { return *commands_; }
    const RaceMenu& menu() const { return menu_; }

private:
    const RaceMenu menu_;
    std::unique_ptr<RaceCommands> commands_;
};
