#pragma once

#include "feature/Feature.h"
#include "features/race/RaceMenu.h"

#include <QString>
#include <memory>

class CorrectionCommands;
class QLabel;
class RaceCommands;
struct FeatureContext;

// The race menu ("Rennen") in the top bar and its commands: a race file made, opened
// and closed, its data, its start list, its runs and statuses, and the corrections of its
// times and statuses (also in the protocol's pop-up menu). Each line the program
// writes while a race is open goes into the race's timing record first; a race file
// that does not take it is named in a line below the protocol until it does. At an
// opening, a protocol that does not end with the race's lines is told in a quiet line.
class RaceFeature final : public Feature {
public:
    explicit RaceFeature(FeatureContext& context);
    ~RaceFeature() override;

    RaceCommands& commands() { return *commands_; }
    CorrectionCommands& corrections() { return *corrections_; }
    const RaceMenu& menu() const { return menu_; }
    // Hidden while the race file takes every event of the record.
    QLabel* recordStatusLine() const { return recordStatus_; }
    // Shown after an opening at which the protocol did not end with the race's lines.
    QLabel* protocolNoteLine() const { return protocolNote_; }

private:
    const RaceMenu menu_;
    QLabel* const recordStatus_;
    QLabel* const protocolNote_;
    std::unique_ptr<RaceCommands> commands_;
    std::unique_ptr<CorrectionCommands> corrections_;
};
