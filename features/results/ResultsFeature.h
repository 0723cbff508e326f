#pragma once

#include "feature/Feature.h"

#include <QString>
#include <memory>

class QAction;
class RaceResultsView;
class RaceSession;
class ResultsWindow;
struct FeatureContext;
struct Settings;

// "Ergebnisliste" (Ctrl+E, the protocol's pop-up menu): the ranked results list of the
// protocol, or, while a race is open, the race's results by category. Each window is made
// at its first showing and then follows every reading of the protocol.
class ResultsFeature final : public Feature {
public:
    explicit ResultsFeature(FeatureContext& context);
    ~ResultsFeature() override;

    // Shows the list, or the race's results, in front.
    void showResults();
    QAction* showAction() const { return showAction_; }
    // Nothing until the list was first shown.
    ResultsWindow* resultsWindow() const { return resultsWindow_.get(); }
    // Nothing while no race's results were shown since the race was opened.
    RaceResultsView* raceResults() const { return raceResults_.get(); }

private:
    void showRaceResults(const RaceSession& race);
    void followRace();
    void followSettings(const Settings& settings);

    FeatureContext& context_;
    QAction* const showAction_;
    std::unique_ptr<ResultsWindow> resultsWindow_;
    // The race results window, made at its first showing, for the race file it shows.
    std::unique_ptr<RaceResultsView> raceResults_;
    QString raceResultsPath_;
};
