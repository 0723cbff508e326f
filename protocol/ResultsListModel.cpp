/*
 * Serves the runs found in the protocol as a ranked, read-only table. A change notice marks the
 * runs as stale and, while the model is following, starts a timer that leads to reread(), which
 * parses the lines, and on to rebuild(), which ranks and formats them. Changes of display or order
 * go straight to rebuild() and reuse the parsed runs.
 */
#include "protocol/ResultsListModel.h"

#include <QFont>
#include <QTimer>
#include <utility>

namespace {

bool isTextColumn(int column, int columnCount) {
    return column == ResultsTable::nameColumn || column == columnCount - 1; // the note
}

// A run without a stop line stands out from the ranked ones.
QFont unfinishedRunFont() {
    QFont font;
    font.setItalic(true);
    return font;
}

} // namespace

ResultsListModel::ResultsListModel(ProtocolLines protocolLines, TimeFormatter format,
                                   QObject* parent)
    : QAbstractTableModel(parent), protocolLines_(std::move(protocolLines)),
      format_(std::move(format)), pendingRead_(new QTimer(this)) {
    pendingRead_->setSingleShot(true);
    // With a zero interval the read waits for the event loop, so a burst of changes costs one
    // read.
    pendingRead_->setInterval(0);
    connect(pendingRead_, &QTimer::timeout, this, &ResultsListModel::reread);
    rebuild();
}

void ResultsListModel::protocolChanged() {
    stale_ = true;
    if (following_)
        pendingRead_->start();
}

// Switching off cancels the waiting read but leaves stale_ set, so switching on again catches up
// at once.
void ResultsListModel::setFollowing(bool following) {
    following_ = following;
    if (!following_)
        pendingRead_->stop();
    else if (stale_)
        reread();
}

void ResultsListModel::reread() {
    // reread() can also be called while the timer is running; stopping it avoids a second read of
    // the same text.
    pendingRead_->stop();
    stale_ = false;
    runs_ = ReadProtocolRuns(protocolLines_()).runs;
    rebuild();
}

void ResultsListModel::setDisplay(int resolution, int splitLimit) {
    if (resolution == resolution_ && splitLimit == splitLimit_)
        return;
    resolution_ = resolution;
    splitLimit_ = splitLimit;
    rebuild();
}

void ResultsListModel::setOrder(ResultsOrder order) {
    if (order == order_)
        return;
    order_ = order;
    rebuild();
    // Emitted after the rebuild, so listeners find the rows in the new order.
    emit orderChanged(order_);
}

// The reset pair has to enclose the replacement of table_: row and column counts may both change,
// and views drop their old indexes.
void ResultsListModel::rebuild() {
    beginResetModel();
    table_ = BuildResultsTable(runs_, RankRuns(runs_, resolution_, order_), resolution_,
                               splitLimit_, format_);
    endResetModel();
}

// The row has to exist in the current table; unlike data(), nothing is checked beforehand.
bool ResultsListModel::isFinished(int row) const {
    return table_.rows.at(static_cast<std::size_t>(row)).finished;
}

int ResultsListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int ResultsListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.headings.size());
}

QVariant ResultsListModel::data(const QModelIndex& index, int role) const {
    // Rejects invalid, foreign and out-of-range indexes, which the unchecked row access below
    // relies on.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ResultsTable::Row& row = table_.rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.cells.value(index.column());
    case Qt::TextAlignmentRole:
        // Cells take their heading's alignment, so the two cannot drift apart.
        return headerData(index.column(), Qt::Horizontal, role);
    case Qt::FontRole:
        return row.finished ? QVariant() : QVariant(unfinishedRunFont());
    default:
        return {};
    }
}

QVariant ResultsListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return table_.headings.at(section);
    if (role == Qt::TextAlignmentRole) {
        // With six columns, nameColumn and column 5 align left, the others right.
        const Qt::Alignment side =
            isTextColumn(section, columnCount()) ? Qt::AlignLeft : Qt::AlignRight;
        return QVariant::fromValue(side | Qt::AlignVCenter);
    }
    return {};
}
