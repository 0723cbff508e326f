#pragma once

#include "feature/Feature.h"

#include <QString>
#include <memory>

class QAction;
class Scoreboard;
struct FeatureContext;
struct Settings;

// "Anzeigetafel" (Ctrl+T, the protocol's pop-up menu): the audience display on the
// screen the operator picks, with the main display's time, the run on course, the last
// finisher and, while a race is open, its place in the category.
class ScoreboardFeature final : public Feature {
public:
    explicit ScoreboardFeature(FeatureContext& context);
    ~ScoreboardFeature() override;

    // Asks for the screen while the board is hidden, offering the one picked last, and
    // shows the board there in front.
    void showScoreboard();
    QAction* showAction() const { return showAction_; }
    // Nothing until the board was first shown.
    Scoreboard* scoreboard() const { return scoreboard_.get(); }

private:
    void showRacePlaces();
    void followSettings(const Settings& settings);

    FeatureContext& context_;
    QAction* const showAction_;
    std::unique_ptr<Scoreboard> scoreboard_;
    // The screen the board was last put on, by its name.
    QString screen_;
};
