#pragma once

#include "feature/Feature.h"
#include "race/output/RaceResultsView.h"

#include <QString>
#include <QStringList>
#include <memory>

class QAction;
class RaceSession;
class ResultsWindow;
struct FeatureContext;
struct Settings;

// "Ergebnisliste" (Ctrl+E, the protocol's pop-up menu): the ranked results list of the
// protocol, or, while a race is open, the race's results by category. Each window is made
// at its first showing and then follows every reading of the protocol. The race's results
// ask the open race for its corrections, and say once per race that a line of the race
// edited by hand in the protocol's text changes none of them.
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
    void followHandEdit(const QStringList& linesBefore, const QStringList& linesAfter);
    RaceRunRequests runRequestsOf(RaceResultsView& view) const;

    FeatureContext& context_;
    QAction* const showAction_;
    std::unique_ptr<ResultsWindow> resultsWindow_;
    // The race results window, made at its first showing, for the race file it shows.
    std::unique_ptr<RaceResultsView> raceResults_;
    QString raceResultsPath_;
    // The race file whose results said that a hand edit changes none of them.
    QString handEditNoticedIn_;
};
