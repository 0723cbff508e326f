#pragma once

#include "platform/LatestOnWorker.h"
#include "race/output/RaceResultsSheet.h"

#include <QAbstractItemModel>
#include <functional>

// The race results for a tree view: a category per top row, its participants below.
//
// Ranking a race goes through every run of the protocol; the GUI thread only takes what
// the ranking needs (the newest reading of the protocol, the start list), a worker of
// Qt's pool ranks it and builds the texts, and the model swaps the finished sheet in.
// Changes are ranked once per burst, one ranking at a time, and only while the results
// are followed (shown).
// A ranking with the same categories and as many rows in each is told as the rows that
// changed; any other is a reset.
class RaceResultsModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    // Called on the GUI thread; the job it returns runs on a worker.
    using RankingJob = std::function<RaceRanking()>;
    using TakeRanking = std::function<RankingJob()>;

    explicit RaceResultsModel(TakeRanking takeRanking, QObject* parent = nullptr);
    ~RaceResultsModel() override;

    void protocolChanged();
    void setFollowing(bool following);
    // Waits for the ranking under way and shows it; for tests and benchmarks.
    void waitUntilRanked();

    const RaceResultsSheet& sheet() const { return sheet_; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    void ranked();

private:
    void showRanked(RaceResultsSheet sheet);

    const TakeRanking takeRanking_;
    RaceResultsSheet sheet_;
    LatestOnWorker<RaceResultsSheet> ranking_;
};
