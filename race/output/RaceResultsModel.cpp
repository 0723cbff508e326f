/*
 * Shows one finished sheet as a tree and replaces it whole whenever a newer ranking arrives. A
 * change in the protocol goes to `ranking_`, which takes a job through `takeRanking_`, has it
 * ranked and hands the result to `showRanked`. That method swaps `sheet_` and tells the view what
 * became of its rows. The methods the view reads through look only at `sheet_`, so it must not
 * change without the matching signals.
 */
#include "race/output/RaceResultsModel.h"

#include "platform/ReleaseOnWorker.h"

#include <utility>

namespace {

// Child rows carry their category's row plus one; categories carry none.
constexpr quintptr categoryId = 0;

// The same categories with as many rows each, under the same headings: a new ranking of
// the same race then changes cells only, and the view keeps its rows and their layout.
bool sameShape(const RaceResultsSheet& a, const RaceResultsSheet& b) {
    // Equal section and row counts are also what lets `changedRows` index both sheets with the
    // same numbers.
    if (a.heading != b.heading || a.headings != b.headings || a.timeColumns != b.timeColumns ||
        a.sections.size() != b.sections.size())
        return false;
    for (std::size_t section = 0; section < a.sections.size(); ++section)
        if (a.sections[section].category != b.sections[section].category ||
            a.sections[section].rows.size() != b.sections[section].rows.size())
            return false;
    return true;
}

bool sameRow(const RaceResultsSheet::Row& a, const RaceResultsSheet::Row& b) {
    // The times count as well, although the view shows only the cells.
    return a.cells == b.cells && a.times == b.times;
}

// Per category, the first and the last row whose cells differ; nothing when none does.
struct ChangedRows {
    int section = 0;
    int first = 0;
    int last = 0;
};

// Needs two sheets that passed `sameShape`. The range is the smallest that covers every
// difference: if rows 2 and 5 of eight differ, it is 2 to 5, and rows 3 and 4 are told along with
// them.
std::vector<ChangedRows> changedRows(const RaceResultsSheet& now, const RaceResultsSheet& next) {
    std::vector<ChangedRows> changed;
    for (std::size_t section = 0; section < now.sections.size(); ++section) {
        const auto& rows = now.sections[section].rows;
        const auto& nextRows = next.sections[section].rows;
        std::size_t first = 0;
        while (first < rows.size() && sameRow(rows[first], nextRows[first]))
            ++first;
        if (first == rows.size())
            continue;
        std::size_t last = rows.size() - 1;
        // Row `first` is known to differ, so the search from the end can stop there and never runs
        // below zero.
        while (last > first && sameRow(rows[last], nextRows[last]))
            --last;
        changed.push_back({int(section), int(first), int(last)});
    }
    return changed;
}

} // namespace

// The sheet of an empty ranking gives the view its headings before the first result. `ranking_` is
// the last member and so the first destroyed, while the members its callbacks use still exist.
RaceResultsModel::RaceResultsModel(TakeRanking takeRanking, QObject* parent)
    : QAbstractItemModel(parent), takeRanking_(std::move(takeRanking)),
      sheet_(BuildRaceResultsSheet(RaceRanking{})),
      ranking_(
          [this]() -> LatestOnWorker<RaceResultsSheet>::Job {
              // `takeRanking_` is called here, when the job is made; only the ranking and the
              // building of texts wait until the job runs.
              return [job = takeRanking_()] { return BuildRaceResultsSheet(job()); };
          },
          [this](RaceResultsSheet sheet) { showRanked(std::move(sheet)); }) {}

RaceResultsModel::~RaceResultsModel() = default;

void RaceResultsModel::protocolChanged() {
    ranking_.changed();
}

void RaceResultsModel::setFollowing(bool following) {
    ranking_.setActive(following);
}

void RaceResultsModel::waitUntilRanked() {
    ranking_.waitUntilDone();
}

void RaceResultsModel::showRanked(RaceResultsSheet sheet) {
    if (sameShape(sheet_, sheet)) {
        // A new line moves a few participants within their category: only the rows
        // between their old and new places are told, so a large race is not laid out
        // again for every line.
        const std::vector<ChangedRows> changed = changedRows(sheet_, sheet);
        // The differences are taken before the swap, since it moves both sheets away, and told
        // after it, so that a view asking for data at once gets the new texts.
        ReleaseOnWorker(std::exchange(sheet_, std::move(sheet)));
        for (const ChangedRows& rows : changed) {
            const QModelIndex category = index(rows.section, 0);
            emit dataChanged(index(rows.first, 0, category),
                             index(rows.last, columnCount() - 1, category));
        }
    } else {
        // Rows may appear or vanish here, so the swap must lie between the two reset calls.
        beginResetModel();
        ReleaseOnWorker(std::exchange(sheet_, std::move(sheet)));
        endResetModel();
    }
    // Emitted after every ranking, even when no cell changed.
    emit ranked();
}

QModelIndex RaceResultsModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, categoryId);
    // A participant in category row 2 gets the id 3, from which `parent` gets back to row 2. The
    // added one keeps the children of row 0 apart from the categories.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex RaceResultsModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == categoryId)
        return {};
    return createIndex(int(child.internalId() - 1), 0, categoryId);
}

int RaceResultsModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return int(sheet_.sections.size());
    // Participants have no children, and a category has its children under column 0 only, as tree
    // views expect.
    if (parent.internalId() != categoryId || parent.column() != 0)
        return 0;
    return int(sheet_.sections[std::size_t(parent.row())].rows.size());
}

int RaceResultsModel::columnCount(const QModelIndex&) const {
    return int(sheet_.headings.size());
}

QVariant RaceResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (index.internalId() == categoryId) {
        if (role == Qt::DisplayRole && index.column() == 0)
            return sheet_.sections[std::size_t(index.row())].category;
        return {};
    }
    const RaceResultsSheet::Section& section = sheet_.sections[index.internalId() - 1];
    const RaceResultsSheet::Row& row = section.rows[std::size_t(index.row())];
    if (role == Qt::DisplayRole)
        return row.cells.value(index.column());
    if (role == Qt::TextAlignmentRole) {
        // Name, club and status read as text; the numbers and times between them line up on the
        // right.
        const bool text = index.column() == RaceResultsSheet::nameColumn ||
                          index.column() == RaceResultsSheet::nameColumn + 1 ||
                          index.column() == columnCount() - 1;
        return QVariant::fromValue((text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
    return {};
}

QVariant RaceResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return sheet_.headings.value(section);
    return {};
}
