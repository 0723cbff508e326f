#pragma once

#include "live/LiveSnapshot.h"

#include <QAbstractTableModel>

// The results of a snapshot as a table: one row a result, the categories one after
// the other, in their order.
class BoardResultsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Category, Rank, Number, Name, Time, Behind, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setSnapshot(const LiveSnapshot& snapshot);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Row {
        QString category;
        LiveResult result;
    };
    std::vector<Row> rows_;
};
