#include "display/Scoreboard.h"

#include "display/ScoreboardWindow.h"
#include "results/ResultsList.h"
#include "settings/Settings.h"
#include "timing/RunController.h"
#include "timing/TimeDisplay.h"

#include <algorithm>

namespace {

BoardEntrant entrantOf(const ProtocolRun& run) {
    return {.number = run.number, .name = run.name};
}

// What a still display shows: the final time after STOPP, zero after RESET.
std::int32_t stillTime(const RunFields& fields) {
    return static_cast<std::int32_t>(fields.StopTick - fields.StartTick);
}

} // namespace

Scoreboard::Scoreboard(TimeDisplay& mainDisplay, const RunController& run, const Settings& settings)
    : run_(run), window_(std::make_unique<ScoreboardWindow>(model_)) {
    model_.setListener(
        [window = window_.get()](ScoreboardModel::Change change) { window->modelChanged(change); });
    showSettings(settings);
    // A counting display shows its time with the next tick of the main display's clock.
    if (run_.model().state() != RunState::Running)
        model_.showTime(stillTime(run_.fields()));
    connect(&mainDisplay, &TimeDisplay::timeShown, this,
            [this](int row, std::int32_t milliseconds) {
                if (row == 1)
                    model_.showTime(milliseconds);
            });
    connect(&run_, &RunController::commandGiven, this, &Scoreboard::readEntrants);
    connect(&run_, &RunController::runStarted, this, &Scoreboard::readEntrants);
    readEntrants();
}

Scoreboard::~Scoreboard() {
    model_.setListener({});
}

void Scoreboard::showOn(QScreen* screen) {
    window_->showOn(screen);
}

void Scoreboard::showSettings(const Settings& settings) {
    model_.setColors(DisplayColorsOf(settings));
    model_.setResolution(settings.Acc);
}

void Scoreboard::setCategoryRank(CategoryRankOf categoryRankOf) {
    categoryRankOf_ = std::move(categoryRankOf);
    showCategoryRank();
}

// Without reading the protocol again: a new place comes for the finisher already shown.
void Scoreboard::showCategoryRank() {
    std::optional<BoardFinisher> finisher = model_.lastFinisher();
    if (!finisher || !lastFinished_)
        return;
    finisher->categoryRank = categoryRankOf_ ? categoryRankOf_(*lastFinished_) : QString();
    model_.setLastFinisher(finisher);
}

void Scoreboard::protocolParsed(const ParsedProtocolPtr& protocol) {
    protocol_ = protocol;
    readEntrants();
}

// The run on course is the protocol's last run while a run is going; the last
// finisher is the last run with a stop line, ranked as the results list ranks it.
void Scoreboard::readEntrants() {
    const std::vector<ProtocolRun>& runs = protocol_->reading.runs;
    const bool running = run_.model().state() == RunState::Running;
    model_.setOnCourse(running && !runs.empty() && !runs.back().finished()
                           ? std::optional(entrantOf(runs.back()))
                           : std::nullopt);

    const auto last =
        std::find_if(runs.rbegin(), runs.rend(), [](const ProtocolRun& r) { return r.finished(); });
    if (last == runs.rend()) {
        lastFinished_.reset();
        model_.setLastFinisher(std::nullopt);
        return;
    }
    lastFinished_ = *last;
    const auto index = static_cast<std::size_t>(std::distance(last, runs.rend()) - 1);
    BoardFinisher finisher{.entrant = entrantOf(*last),
                           .time = last->stop->runTime.text,
                           .rank = std::nullopt,
                           .categoryRank = {}};
    for (const RankedRun& ranked : RankRuns(runs, ResultsOrder::ByTime))
        if (ranked.run == index && ranked.rank > 0)
            finisher.rank = ranked.rank;
    model_.setLastFinisher(finisher);
    showCategoryRank();
}
