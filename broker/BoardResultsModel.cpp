#include "broker/BoardResultsModel.h"

void BoardResultsModel::setSnapshot(const LiveSnapshot& snapshot) {
    beginResetModel();
    rows_.clear();
    for (const LiveCategory& category : snapshot.categories) {
        for (const LiveResult& result : category.results)
            rows_.push_back({category.name, result});
    }
    endResetModel();
}

int BoardResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int BoardResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BoardResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::TextAlignmentRole && index.column() != Category && index.column() != Name)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Category:
        return row.category;
    case Rank:
        return QStringLiteral("%1.").arg(row.result.rank);
    case Number:
        return row.result.entrant.number ? QString::number(*row.result.entrant.number) : QString();
    case Name:
        return row.result.entrant.name;
    case Time:
        return row.result.time;
    case Behind:
        return row.result.behind;
    default:
        return {};
    }
}

QVariant BoardResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const names[] = {"Klasse", "Rang", "Nr.", "Name", "Zeit", "Rückstand"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(names[section]) : QVariant();
}
