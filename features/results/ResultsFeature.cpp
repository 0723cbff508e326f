#include "features/results/ResultsFeature.h"

#include "feature/FeatureContext.h"
#include "platform/ApplicationLocation.h"
#include "platform/Platform.h"
#include "protocol/ProtocolFeed.h"
#include "protocol/ProtocolPane.h"
#include "race/OpenRace.h"
#include "race/RaceFileSession.h"
#include "race/RaceRecord.h"
#include "race/output/RaceResultsModule.h"
#include "race/output/RaceResultsView.h"
#include "race/ranking/RaceRankingJob.h"
#include "race/ranking/RaceStandings.h"
#include "results/ResultsWindow.h"
#include "settings/ObservableSettings.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>

ResultsFeature::ResultsFeature(FeatureContext& context)
    : context_(context), showAction_(context.controls.addProtocolMenuItem(
                             "showResults", QStringLiteral("Ergebnisliste"),
                             QStringLiteral("Ergebnisliste (Strg+E)"), Qt::Key_E)) {
    connect(showAction_, &QAction::triggered, this, [this] { showResults(); });
    connect(&context.race, &OpenRace::changed, this, [this] { followRace(); });
    connect(&context.settings, &ObservableSettings::changed, this,
            [this](const Settings&, const Settings& now) { followSettings(now); });
    connect(&context.pane, &ProtocolPane::operatorEdited, this, &ResultsFeature::followHandEdit);
}

ResultsFeature::~ResultsFeature() = default;

// The list may stay in front during a race: START, SPLIT and STOPP keep their keys there.
// RESET's Delete stays with the heading field it would edit.
void ResultsFeature::showResults() {
    if (const RaceSession* race = context_.race.session()) {
        showRaceResults(*race);
        return;
    }
    if (!resultsWindow_) {
        resultsWindow_ = std::make_unique<ResultsWindow>(
            context_.platform.wallClock, context_.platform.location.documentsFolder());
        ResultsListModel* const model = &resultsWindow_->model();
        model->protocolParsed(context_.feed.latest());
        connect(&context_.feed, &ProtocolFeed::parsed, model, &ResultsListModel::protocolParsed);
        followSettings(context_.settings.current());
        context_.controls.giveRunKeys(*resultsWindow_);
        resultsWindow_->placeBeside(context_.window);
    }
    resultsWindow_->showInFront();
}

// One window per race file: opening another race makes a new one. It shows the race's
// standings as ranked for everyone; only before the first of them is there does it rank
// the race's record itself.
void ResultsFeature::showRaceResults(const RaceSession& race) {
    if (!raceResults_ || raceResultsPath_ != race.path()) {
        auto created = RaceResultsModule::Create(
            context_.platform.modules,
            [this]() -> std::function<RaceRanking()> {
                if (std::shared_ptr<const RaceRanking> ranked = context_.race.standings().ranking())
                    return [ranked] { return *ranked; };
                const RaceSession* open = context_.race.session();
                if (open == nullptr)
                    return [] { return RaceRanking{}; };
                return RaceRankingJob(open->race(), open->startList(), open->timingRecord());
            },
            context_.platform.location.documentsFolder());
        if (!created) {
            QMessageBox::warning(&context_.window, QApplication::applicationDisplayName(),
                                 QStringLiteral("Die Ergebnisse des Rennens lassen sich nicht "
                                                "zeigen: %1")
                                     .arg(created.why()));
            return;
        }
        raceResults_ = std::move(*created);
        raceResultsPath_ = race.path();
        RaceResultsView* const view = raceResults_.get();
        connect(&context_.race.standings(), &RaceStandings::rankingChanged, view->widget(),
                [view] { view->protocolChanged(); });
        context_.controls.giveRunKeys(*view->widget());
        view->setRunRequests(runRequestsOf(*view));
        if (handEditNoticedIn_ == race.path())
            view->showHandEditNotice();
    }
    raceResults_->showInFront();
}

// The race results window belongs to its race file, as a document's view does: it goes
// with the race. Without a race Ctrl+E shows the plain results list, a window of its own.
void ResultsFeature::followRace() {
    if (context_.race.session() != nullptr)
        return;
    raceResults_.reset();
    raceResultsPath_.clear();
}

// The corrections asked for in the race results window are the race's commands, their
// dialogs over that window.
RaceRunRequests ResultsFeature::runRequestsOf(RaceResultsView& view) const {
    OpenRace& race = context_.race;
    return RaceRunRequests{.correctTime =
                               [&race, &view](int startNumber, std::optional<int> raceRun) {
                                   race.askToCorrectTime(startNumber, raceRun, view.widget());
                               },
                           .liftStatus =
                               [&race, &view](int startNumber, std::optional<int> raceRun) {
                                   race.askToLiftStatus(startNumber, raceRun, view.widget());
                               }};
}

// An edit that only adds a remark says nothing. A results window made later for the same
// race says it at once; it is not said twice for one race file.
void ResultsFeature::followHandEdit(const QStringList& linesBefore, const QStringList& linesAfter) {
    const RaceSession* race = context_.race.session();
    if (race == nullptr || handEditNoticedIn_ == race->path() ||
        !EditChangesRecordedLines(linesBefore, linesAfter))
        return;
    handEditNoticedIn_ = race->path();
    if (raceResults_ && raceResultsPath_ == race->path())
        raceResults_->showHandEditNotice();
}

// The list notes the split limit; every run keeps the digits it was timed with.
void ResultsFeature::followSettings(const Settings& settings) {
    if (resultsWindow_)
        resultsWindow_->model().setSplitLimit(settings.SplitLimit);
}
