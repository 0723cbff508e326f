#pragma once

#include "platform/LatestOnWorker.h"
#include "race/ranking/CategoryPlaces.h"
#include "race/ranking/RankedRace.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <memory>

// The open race ranked once for everyone who shows it: the results window, the audience
// display, the live page and the broker. The category of each start number comes from the
// start list at once; the ranking and the place of each finished run in its category need
// the whole race ranked, which the GUI thread cannot afford for every line of a large
// race: a worker of Qt's pool ranks once per burst of protocol changes, one ranking at a
// time. Everything is handed out as shared, read-only copies, so it may be read on any
// thread and stays valid after the race is closed.
class RaceStandings final : public QObject {
    Q_OBJECT
public:
    using RunText = std::function<QString(const ProtocolRun& run)>;
    // Called on the GUI thread while a race is open; the job it returns runs on a worker.
    using TakeRanking = std::function<std::function<RankedRace()>()>;

    explicit RaceStandings(TakeRanking takeRanking, QObject* parent = nullptr);
    ~RaceStandings() override;

    // A race was opened or its start list changed.
    void setRace(const std::vector<Participant>& startList);
    // The race was closed: no categories and no places any more.
    void clearRace();
    void protocolChanged();
    // Waits for the ranking under way and takes it; for tests and benchmarks.
    void waitUntilRanked();

    // Nothing while no race is open. A start number the start list does not know is in
    // the race results' category for them.
    RunText categoryOf() const;
    // Nothing while no race is open or nothing was ranked yet.
    RunText placeOf() const;
    // The race results; nothing while no race is open or nothing was ranked yet.
    std::shared_ptr<const RaceRanking> ranking() const { return ranking_; }
    bool raceOpen() const { return categories_ != nullptr; }

signals:
    // A race was opened or closed, or its start list changed.
    void categoriesChanged();
    // A new ranking (and with it new places) is there.
    void rankingChanged();

private:
    void takeRanked(RankedRace ranked);

    const TakeRanking takeRanking_;
    std::shared_ptr<const QHash<int, QString>> categories_;
    std::shared_ptr<const CategoryPlaces> places_;
    std::shared_ptr<const RaceRanking> ranking_;
    // A ranking begun for another race, or before the race was closed, is not taken.
    int race_ = 0;
    int rankedRace_ = 0;
    LatestOnWorker<RankedRace> ranker_;
};
