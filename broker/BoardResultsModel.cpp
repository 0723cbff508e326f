/*
 * Shows the results of a snapshot as one flat table for a Qt view. Each snapshot rebuilds the
 * columns from the number of runs and the rows from the categories, with the forerunners last.
 * Cells and headers are then looked up through the same column list, so a column's title, text and
 * alignment stay together whichever columns the race has. The snapshot's texts are shown as they
 * came; only the rank, the start number and the run titles are formatted here.
 */
#include "broker/BoardResultsModel.h"

namespace {

const QString& forerunners() {
    static const QString name = QStringLiteral("Vorläufer");
    return name;
}

} // namespace

// Without a race (0 runs): no runs and no status.
std::vector<BoardResultsModel::Column> BoardResultsModel::columnsOfRace(int raceRuns) {
    // 0 runs give 6 columns, 1 run gives 7 with the status, and 2 runs give 9. A single run gets
    // no column of its own, as the time column stands alone then.
    std::vector<Column> columns{{Field::Category}, {Field::Rank}, {Field::Number}, {Field::Name}};
    if (raceRuns > 1)
        for (int run = 0; run < raceRuns; ++run)
            columns.push_back({Field::Run, run});
    columns.insert(columns.end(), {{Field::Time}, {Field::Behind}});
    if (raceRuns > 0)
        columns.push_back({Field::Status});
    return columns;
}

void BoardResultsModel::setSnapshot(const LiveSnapshot& snapshot) {
    // Columns may change along with the rows, so the whole model is reset. Views drop their
    // indexes, and columns_, rows_ and raceRuns_ must change only between begin and end.
    beginResetModel();
    raceRuns_ = snapshot.raceRuns;
    columns_ = columnsOfRace(raceRuns_);
    rows_.clear();
    // Keeps the order of the snapshot; each row carries its category's name because the table has
    // no group level.
    for (const LiveCategory& category : snapshot.categories)
        for (const LiveResult& result : category.results)
            rows_.push_back({category.name, result});
    for (const LiveResult& result : snapshot.forerunners)
        rows_.push_back({forerunners(), result});
    endResetModel();
}

int BoardResultsModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children: a valid parent must give 0, or a view could take the table for a
    // tree.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int BoardResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QString BoardResultsModel::text(const Row& row, const Column& column) const {
    const LiveResult& result = row.result;
    switch (column.field) {
    case Field::Category:
        return row.category;
    case Field::Rank:
        // Rank 0 or below means no rank and leaves the cell empty; 3 becomes "3.".
        return result.rank > 0 ? QStringLiteral("%1.").arg(result.rank) : QString();
    case Field::Number:
        return result.entrant.number ? QString::number(*result.entrant.number) : QString();
    case Field::Name:
        return result.entrant.name;
    case Field::Run:
        // value() gives an empty text past the end of the list, so an entrant with one run so far
        // has a blank second run.
        return result.runs.value(column.run);
    case Field::Time:
        return result.time;
    case Field::Behind:
        return result.behind;
    case Field::Status:
        return result.status;
    }
    return {};
}

QVariant BoardResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const Column& column = columns_[static_cast<std::size_t>(index.column())];
    // Rank, number, runs and times are set to the right so that their digits line up; the three
    // text columns keep the view's default.
    if (role == Qt::TextAlignmentRole && column.field != Field::Category &&
        column.field != Field::Name && column.field != Field::Status)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    return text(rows_[static_cast<std::size_t>(index.row())], column);
}

QVariant BoardResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers get no text from here. The section is checked before it is used as an index into
    // columns_.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return {};
    const Column& column = columns_[static_cast<std::size_t>(section)];
    switch (column.field) {
    case Field::Category:
        return QStringLiteral("Klasse");
    case Field::Rank:
        return QStringLiteral("Rang");
    case Field::Number:
        return QStringLiteral("Nr.");
    case Field::Name:
        return QStringLiteral("Name");
    case Field::Run:
        // Runs count from 0 inside and from 1 on screen: run 0 is "1. Durchgang".
        return QStringLiteral("%1. Durchgang").arg(column.run + 1);
    case Field::Time:
        // With two runs beside it this column is headed as the total, otherwise simply as the
        // time.
        return raceRuns_ > 1 ? QStringLiteral("Gesamt") : QStringLiteral("Zeit");
    case Field::Behind:
        return QStringLiteral("Rückstand");
    case Field::Status:
        return QStringLiteral("Status");
    }
    return {};
}
