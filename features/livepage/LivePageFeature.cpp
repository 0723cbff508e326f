#include "features/livepage/LivePageFeature.h"

#include "feature/FeatureContext.h"
#include "features/livepage/LivePageSettingsGroup.h"
#include "platform/Platform.h"
#include "race/OpenRace.h"
#include "live/LiveRaceResults.h"
#include "race/ranking/RaceStandings.h"
#include "settings/ObservableSettings.h"
#include "timing/RunController.h"
#include "web/LiveWebModule.h"

#include <QAction>
#include <QMessageBox>

LivePageFeature::LivePageFeature(FeatureContext& context)
    : context_(context),
      showAction_(context.controls.addProtocolMenuItem(
          "showLivePageAddress", QStringLiteral("Live-Seite"),
          QStringLiteral("Adresse und QR-Code der Live-Seite für Zuschauer (Strg+L)"), Qt::Key_L)),
      publication_(std::make_unique<LivePublication>(
          context.run.model(), context.feed, context.settings.current(),
          context.platform.tickCounter,
          [&modules = context.platform.modules, &ticks = context.platform.tickCounter](
              QString& problem) { return LiveWebModule::Load(modules, ticks, problem); },
          nullptr)) {
    // There is nothing to show until the page is served.
    showAction_->setEnabled(false);
    connect(showAction_, &QAction::triggered, this, [this] { showLivePageAddress(); });
    connect(&context.run, &RunController::commandGiven, publication_.get(),
            &LivePublication::changed);
    connect(&context.race.standings(), &RaceStandings::categoriesChanged, this,
            [this] { showRaceResults(); });
    connect(&context.race.standings(), &RaceStandings::rankingChanged, this,
            [this] { showRaceResults(); });
    connect(&context.settings, &ObservableSettings::changed, this, [this] { followSettings(); });
}

LivePageFeature::~LivePageFeature() = default;

void LivePageFeature::start() {
    showRaceResults();
    followSettings();
}

// "Live-Seite für Zuschauer": the switch, port and address of the page.
std::unique_ptr<SettingsGroup> LivePageFeature::createSettingsGroup(QWidget& dialog) {
    return std::make_unique<LivePageSettingsGroup>(&dialog);
}

// A port that cannot be listened on is told in a box that waits for nobody; a page
// switched on or moved shows its address and QR code for the spectators.
void LivePageFeature::followSettings() {
    const LivePageFollowed followed = publication_->follow(context_.settings.current());
    showAction_->setEnabled(publication_->isRunning());
    if (!followed.problem.isEmpty()) {
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Live-Seite"),
                                    followed.problem, QMessageBox::Ok, &context_.window);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
    } else if (followed.changed) {
        showLivePageAddress();
    }
}

// The window may come up during a run: START, SPLIT and STOPP keep their keys there.
void LivePageFeature::showLivePageAddress() {
    if (QWidget* window = publication_->showAddress(&context_.window))
        context_.controls.giveRunKeys(*window);
}

// While a race is open the page shows its results, as the results window does.
void LivePageFeature::showRaceResults() {
    publication_->setRace(LiveRaceOf(context_.race.standings()));
}
