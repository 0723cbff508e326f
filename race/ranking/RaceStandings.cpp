#include "race/ranking/RaceStandings.h"

#include "protocol/format/ProtocolRuns.h"

#include <QTimer>
#include <QtConcurrentRun>

RaceStandings::RaceStandings(TakePlaces takePlaces, QObject* parent)
    : QObject(parent), takePlaces_(std::move(takePlaces)) {
    connect(&watcher_, &QFutureWatcher<CategoryPlaces>::finished, this, &RaceStandings::takeRanked);
}

RaceStandings::~RaceStandings() {
    watcher_.waitForFinished();
}

void RaceStandings::setRace(const std::vector<Participant>& startList) {
    QHash<int, QString> categories;
    categories.reserve(qsizetype(startList.size()));
    for (const Participant& participant : startList)
        categories.insert(participant.startNumber, participant.category);
    categories_ = std::make_shared<const QHash<int, QString>>(std::move(categories));
    ++race_;
    emit categoriesChanged();
    protocolChanged();
}

void RaceStandings::clearRace() {
    ++race_;
    categories_.reset();
    places_.reset();
    emit categoriesChanged();
    emit placesChanged();
}

void RaceStandings::protocolChanged() {
    changed_ = true;
    if (!categories_ || !following_ || scheduled_ || watcher_.isRunning())
        return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        startRanking();
    });
}

void RaceStandings::setFollowing(bool following) {
    following_ = following;
    if (following_ && changed_)
        protocolChanged();
}

void RaceStandings::startRanking() {
    if (!categories_ || !following_ || !changed_ || watcher_.isRunning())
        return;
    changed_ = false;
    rankedRace_ = race_;
    watcher_.setFuture(QtConcurrent::run(takePlaces_()));
}

void RaceStandings::waitUntilRanked() {
    if (scheduled_) {
        scheduled_ = false;
        startRanking();
    }
    if (!watcher_.isRunning() && !watcher_.isFinished())
        return;
    watcher_.waitForFinished();
    takeRanked();
}

void RaceStandings::takeRanked() {
    if (!watcher_.future().isValid() || watcher_.future().resultCount() == 0)
        return;
    CategoryPlaces places = watcher_.future().takeResult();
    watcher_.setFuture(QFuture<CategoryPlaces>());
    if (rankedRace_ == race_ && categories_) {
        places_ = std::make_shared<const CategoryPlaces>(std::move(places));
        emit placesChanged();
    }
    if (changed_)
        protocolChanged();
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
