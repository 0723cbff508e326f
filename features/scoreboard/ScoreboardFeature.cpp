/*
 * Makes the audience board when it is first shown and keeps it fed from then on. Changes of
 * ranking or settings that arrive before that are dropped, which loses nothing: at its making the
 * board gets the current settings, the latest reading and the current places. Later readings go
 * from the feed straight to the board, while rankings and settings pass through this class.
 */
#include "features/scoreboard/ScoreboardFeature.h"

#include "display/Scoreboard.h"
#include "display/ScoreboardWindow.h"
#include "display/ScreenChoice.h"
#include "feature/FeatureContext.h"
#include "protocol/ProtocolFeed.h"
#include "race/OpenRace.h"
#include "race/ranking/RaceStandings.h"
#include "settings/ObservableSettings.h"

#include <QAction>
#include <QScreen>

ScoreboardFeature::ScoreboardFeature(FeatureContext& context)
    : context_(context), showAction_(context.controls.addProtocolMenuItem(
                             "showScoreboard", QStringLiteral("Anzeigetafel"),
                             QStringLiteral("Anzeigetafel für das Publikum (Strg+T)"), Qt::Key_T)) {
    connect(showAction_, &QAction::triggered, this, [this] { showScoreboard(); });
    connect(&context.race.standings(), &RaceStandings::rankingChanged, this,
            [this] { showRacePlaces(); });
    connect(&context.settings, &ObservableSettings::changed, this,
            [this](const Settings&, const Settings& now) { followSettings(now); });
}

ScoreboardFeature::~ScoreboardFeature() = default;

void ScoreboardFeature::showScoreboard() {
    // Stays null when the board is already visible: no screen is asked for, and `showOn` gets
    // null.
    QScreen* screen = nullptr;
    if (!scoreboard_ || !scoreboard_->window().isVisible()) {
        screen = ChooseScreen(&context_.window, screen_);
        if (screen == nullptr)
            return;
        // The name is kept, not the pointer, because Qt deletes a QScreen when its screen is
        // disconnected.
        screen_ = screen->name();
    }
    if (!scoreboard_) {
        scoreboard_ = std::make_unique<Scoreboard>(context_.display, context_.run,
                                                   context_.settings.current());
        Scoreboard* const board = scoreboard_.get();
        // The feed's signal brings only later readings, so the latest one is handed over here.
        board->protocolParsed(context_.feed.latest());
        connect(&context_.feed, &ProtocolFeed::parsed, board, &Scoreboard::protocolParsed);
        // The board may be in front on the operator's screen: the run keys work there.
        context_.controls.giveRunKeys(board->window());
        showRacePlaces();
    }
    scoreboard_->showOn(screen);
}

void ScoreboardFeature::showRacePlaces() {
    if (scoreboard_)
        scoreboard_->setCategoryRank(context_.race.standings().placeOf());
}

void ScoreboardFeature::followSettings(const Settings& settings) {
    if (scoreboard_)
        scoreboard_->showSettings(settings);
}
