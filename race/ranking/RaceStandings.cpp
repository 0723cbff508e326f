#include "race/ranking/RaceStandings.h"

#include "protocol/format/ProtocolRuns.h"

RaceStandings::RaceStandings(TakePlaces takePlaces, QObject* parent)
    : QObject(parent), takePlaces_(std::move(takePlaces)),
      ranking_(
          [this] {
              rankedRace_ = race_;
              return takePlaces_();
          },
          [this](CategoryPlaces places) { takeRanked(std::move(places)); }) {}

RaceStandings::~RaceStandings() = default;

void RaceStandings::setRace(const std::vector<Participant>& startList) {
    QHash<int, QString> categories;
    categories.reserve(qsizetype(startList.size()));
    for (const Participant& participant : startList)
        categories.insert(participant.startNumber, participant.category);
    categories_ = std::make_shared<const QHash<int, QString>>(std::move(categories));
    ++race_;
    emit categoriesChanged();
    ranking_.setActive(following_);
    ranking_.changed();
}

void RaceStandings::clearRace() {
    ++race_;
    categories_.reset();
    places_.reset();
    ranking_.setActive(false);
    emit categoriesChanged();
    emit placesChanged();
}

void RaceStandings::protocolChanged() {
    ranking_.changed();
}

void RaceStandings::setFollowing(bool following) {
    following_ = following;
    ranking_.setActive(following_ && categories_);
}

void RaceStandings::waitUntilRanked() {
    ranking_.waitUntilDone();
}

void RaceStandings::takeRanked(CategoryPlaces places) {
    if (rankedRace_ != race_ || !categories_)
        return;
    places_ = std::make_shared<const CategoryPlaces>(std::move(places));
    emit placesChanged();
}

RaceStandings::RunText RaceStandings::categoryOf() const {
    if (!categories_)
        return {};
    return [categories = categories_](const ProtocolRun& run) {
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
