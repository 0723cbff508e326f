#pragma once

#include "live/LiveSnapshot.h"

#include <QAbstractTableModel>

// The results of a snapshot as a table: one row a result, the categories one after
// the other, in their order, then a race's forerunners. A race with two runs shows each
// run's time before the total, and a race shows why an entry is not ranked.
class BoardResultsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Field { Category, Rank, Number, Name, Run, Time, Behind, Status };

    using QAbstractTableModel::QAbstractTableModel;

    void setSnapshot(const LiveSnapshot& snapshot);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Column {
        Field field;
        int run = 0; // of a Run column, from 0
    };
    struct Row {
        QString category;
        LiveResult result;
    };
    QString text(const Row& row, const Column& column) const;
    static std::vector<Column> columnsOfRace(int raceRuns);

    int raceRuns_ = 0;
    std::vector<Column> columns_ = columnsOfRace(0);
    std::vector<Row> rows_;
};
