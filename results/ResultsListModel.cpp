#include "results/ResultsListModel.h"

#include <QFont>
#include <QtConcurrentRun>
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

ResultsListModel::ResultsListModel(TimeFormatter format, QObject* parent)
    : QAbstractTableModel(parent), format_(std::move(format)),
      reading_(new QFutureWatcher<Reading>(this)) {
    connect(reading_, &QFutureWatcherBase::finished, this, &ResultsListModel::takeReading);
    rebuild();
}

// The feed tells a burst of changes once: each reading is ranked as it comes.
void ResultsListModel::protocolParsed(const ParsedProtocolPtr& protocol) {
    protocol_ = protocol;
    stale_ = true;
    if (following_)
        reread();
}

void ResultsListModel::setFollowing(bool following) {
    following_ = following;
    if (following_ && stale_)
        reread();
}

void ResultsListModel::reread() {
    if (readingUnderway_)
        return; // its end starts the next one
    stale_ = false;
    readingUnderway_ = true;
    reading_->setFuture(
        QtConcurrent::run([protocol = protocol_, ranking = ranking_, format = format_] {
            return Reading{protocol, ranking, rank(protocol->reading.runs, ranking, format)};
        }));
}

void ResultsListModel::takeReading() {
    // Called by the watcher and by waitUntilRead, whichever comes first.
    if (!readingUnderway_ || !reading_->isFinished())
        return;
    readingUnderway_ = false;
    Reading reading = reading_->future().takeResult();
    shown_ = std::move(reading.protocol);
    if (reading.ranking == ranking_)
        replaceTable(std::move(reading.table));
    else
        rebuild(); // the order or the split limit changed during the ranking
    emit ranked();
    if (stale_ && following_)
        reread();
}

void ResultsListModel::waitUntilRead() {
    while (readingUnderway_) {
        reading_->waitForFinished();
        takeReading();
    }
}

void ResultsListModel::setSplitLimit(int splitLimit) {
    if (splitLimit == ranking_.splitLimit)
        return;
    ranking_.splitLimit = splitLimit;
    rebuild();
}

void ResultsListModel::setOrder(const ResultsOrder& order) {
    if (order == ranking_.order)
        return;
    ranking_.order = order;
    rebuild();
    emit orderChanged(order);
}

ResultsTable ResultsListModel::rank(const std::vector<ProtocolRun>& runs, const Ranking& ranking,
                                    const TimeFormatter& format) {
    return BuildResultsTable(runs, RankRuns(runs, ranking.order, ranking.splitLimit),
                             ranking.splitLimit, format);
}

// Ranks the runs shown again, without a new reading: a user's choice is answered at once.
void ResultsListModel::rebuild() {
    replaceTable(rank(shown_->reading.runs, ranking_, format_));
}

void ResultsListModel::replaceTable(ResultsTable table) {
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

bool ResultsListModel::isFinished(int row) const {
    return table_.rows.at(static_cast<std::size_t>(row)).finished;
}

int ResultsListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int ResultsListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.headings.size());
}

QVariant ResultsListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ResultsTable::Row& row = table_.rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.cells.value(index.column());
    case Qt::TextAlignmentRole:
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
        const Qt::Alignment side =
            isTextColumn(section, columnCount()) ? Qt::AlignLeft : Qt::AlignRight;
        return QVariant::fromValue(side | Qt::AlignVCenter);
    }
    // The first click on a heading lists the fastest, the lowest number, A first.
    if (role == Qt::InitialSortOrderRole)
        return QVariant::fromValue(static_cast<int>(Qt::AscendingOrder));
    return {};
}

void ResultsListModel::sort(int column, Qt::SortOrder direction) {
    if (column < 0 || column >= columnCount())
        return; // a heading that went with the runs that made it
    ResultsOrder order = table_.orderOfColumn(column);
    order.descending = direction == Qt::DescendingOrder;
    setOrder(order);
}
