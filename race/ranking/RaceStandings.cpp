/*
 * Keeps the categories and the latest ranking of the open race. setRace builds the categories at
 * once and sets the ranker going; protocolChanged passes on that something changed, and a finished
 * ranking comes back through takeRanked. Both setRace and clearRace raise race_, so a result begun
 * before either of them no longer matches and is dropped.
 */
#include "race/ranking/RaceStandings.h"

#include "platform/ReleaseOnWorker.h"
#include "protocol/format/ProtocolRuns.h"

#include <utility>

RaceStandings::RaceStandings(TakeRanking takeRanking, QObject* parent)
    : QObject(parent), takeRanking_(std::move(takeRanking)),
      ranker_(
          [this] {
              // Noted as the ranking begins, for takeRanked to compare with race_ when the result
              // arrives.
              rankedRace_ = race_;
              return takeRanking_();
          },
          [this](RankedRace ranked) { takeRanked(std::move(ranked)); }) {}

RaceStandings::~RaceStandings() = default;

void RaceStandings::setRace(const std::vector<Participant>& startList) {
    QHash<int, QString> categories;
    categories.reserve(qsizetype(startList.size()));
    // If a start number is listed twice, the later entry's category replaces the earlier one.
    for (const Participant& participant : startList)
        categories.insert(participant.startNumber, participant.category);
    // A new map takes the place of the old one, so functions handed out by categoryOf go on
    // reading the map they captured.
    categories_ = std::make_shared<const QHash<int, QString>>(std::move(categories));
    ++race_;
    emit categoriesChanged();
    ranker_.setActive(true);
    ranker_.changed();
}

void RaceStandings::clearRace() {
    ++race_;
    categories_.reset();
    places_.reset();
    ranking_.reset();
    ranker_.setActive(false);
    emit categoriesChanged();
    emit rankingChanged();
}

void RaceStandings::protocolChanged() {
    ranker_.changed();
}

void RaceStandings::waitUntilRanked() {
    ranker_.waitUntilDone();
}

void RaceStandings::takeRanked(RankedRace ranked) {
    if (rankedRace_ != race_ || !categories_)
        return;
    // The last ranking and places go to a worker: freeing them is not the GUI's work.
    ReleaseOnWorker(std::exchange(places_, std::make_shared<const CategoryPlaces>(
                                               std::move(ranked.places))));
    // Places and ranking are both replaced before the signal, so its receivers see a matching
    // pair.
    ReleaseOnWorker(std::exchange(ranking_, std::move(ranked.ranking)));
    emit rankingChanged();
}

RaceStandings::RunText RaceStandings::categoryOf() const {
    if (!categories_)
        return {};
    return [categories = categories_](const ProtocolRun& run) {
        // A run without a number gets an empty text, not the category for unlisted numbers.
        if (!run.number)
            return QString();
        const auto category = categories->constFind(*run.number);
        return category != categories->constEnd() ? *category : UnlistedCategory();
    };
}

RaceStandings::RunText RaceStandings::placeOf() const {
    if (!places_)
        return {};
    return [places = places_](const ProtocolRun& run) { return places->of(run); };
}
