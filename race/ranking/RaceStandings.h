#pragma once

#include "platform/LatestOnWorker.h"
#include "race/ranking/CategoryPlaces.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <memory>

// What the audience display and the live page know of the open race: the category of
// each start number (from the start list, at once) and the place of each finished run in
// its category. The places need the whole race ranked, which the GUI thread cannot
// afford for every line of a large race: a worker of Qt's pool ranks once per burst of
// protocol changes, one ranking at a time, and only while somebody shows the places.
// Both are handed out as functions holding their own copy, so they may be read on any
// thread and stay valid after the race is closed.
class RaceStandings final : public QObject {
    Q_OBJECT
public:
    using RunText = std::function<QString(const ProtocolRun& run)>;
    // Called on the GUI thread while a race is open; the job it returns runs on a worker.
    using TakePlaces = std::function<std::function<CategoryPlaces()>()>;

    explicit RaceStandings(TakePlaces takePlaces, QObject* parent = nullptr);
    ~RaceStandings() override;

    // A race was opened or its start list changed.
    void setRace(const std::vector<Participant>& startList);
    // The race was closed: no categories and no places any more.
    void clearRace();
    void protocolChanged();
    // Places are ranked only while they are followed.
    void setFollowing(bool following);
    // Waits for the ranking under way and takes it; for tests and benchmarks.
    void waitUntilRanked();

    // Nothing while no race is open. A start number the start list does not know is in
    // the race results' category for them.
    RunText categoryOf() const;
    // Nothing while no race is open or nothing was ranked yet.
    RunText placeOf() const;

signals:
    void categoriesChanged();
    void placesChanged();

private:
    void takeRanked(CategoryPlaces places);

    const TakePlaces takePlaces_;
    std::shared_ptr<const QHash<int, QString>> categories_;
    std::shared_ptr<const CategoryPlaces> places_;
    bool following_ = false;
    // A ranking begun for another race, or before the race was closed, is not taken.
    int race_ = 0;
    int rankedRace_ = 0;
    LatestOnWorker<CategoryPlaces> ranking_;
};
