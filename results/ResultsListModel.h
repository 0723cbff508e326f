#pragma once

#include "protocol/format/ProtocolRuns.h"
#include "protocol/format/ProtocolSnapshot.h"
#include "results/ResultsList.h"

#include <QAbstractTableModel>
#include <QFutureWatcher>
#include <QStringList>
#include <functional>
#include <vector>

class QTimer;

// The results list of the protocol for a table view. It reads the protocol again when
// told that it changed, ranks the runs by their times as timed and keeps the order the
// user chose (by any column, either way); changing the order or the split limit ranks
// again without reading.
//
// Reading and ranking a 50 000-line protocol takes a tenth of a second, which the GUI
// thread must not spend between two run commands: it takes a snapshot of the protocol's
// text, and a worker thread splits it into lines, reads and ranks them; the table is
// shown when that is done. A change is read on the next pass of the event loop (the two
// or three lines of a run command cost one reading), one reading at a time (changes
// during a reading are read when it ends), and only while the list is followed, that
// is, while a window shows it.
class ResultsListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // The protocol pane's text as it stands; taken on the GUI thread.
    using SnapshotSource = std::function<ProtocolSnapshot()>;

    // `format` runs on the worker thread as well.
    ResultsListModel(SnapshotSource protocol, TimeFormatter format, QObject* parent = nullptr);

    // Connected to the protocol's change notice.
    void protocolChanged();
    // When the list starts being followed, a protocol that changed meanwhile is read at once.
    void setFollowing(bool following);
    // Waits for the reading under way, if any, and shows its result; for tests and
    // benchmarks, which must not wait on the event loop.
    void waitUntilRead();

    // The split limit, which the notes mention. The display's resolution is not asked
    // for: every run keeps the digits it was timed with.
    void setSplitLimit(int splitLimit);
    void setOrder(const ResultsOrder& order);
    ResultsOrder order() const { return ranking_.order; }
    // The column the list is ordered by, -1 when it has none (a split no run reached).
    int sortColumn() const { return table_.columnOf(ranking_.order); }

    const ResultsTable& table() const { return table_; }
    // Whether the row stands for a run with a stop line.
    bool isFinished(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // A click on a column's heading: orders the list by that column.
    void sort(int column, Qt::SortOrder direction = Qt::AscendingOrder) override;

signals:
    void orderChanged(const ResultsOrder& order);

private:
    // How the runs are ranked and written.
    struct Ranking {
        int splitLimit = 0;
        ResultsOrder order = ResultsOrder::ByTime;
        friend bool operator==(const Ranking&, const Ranking&) = default;
    };
    // A reading's result: the runs, and the table as ranked when the reading started.
    struct Reading {
        std::vector<ProtocolRun> runs;
        Ranking ranking;
        ResultsTable table;
    };

    static ResultsTable rank(const std::vector<ProtocolRun>& runs, const Ranking& ranking,
                             const TimeFormatter& format);
    // Starts reading the protocol now.
    void reread();
    void rebuild();
    void replaceTable(ResultsTable table);
    // Shows a finished reading and starts the next one if the protocol changed meanwhile.
    void takeReading();

    SnapshotSource protocol_;
    TimeFormatter format_;
    QTimer* const pendingRead_;
    QFutureWatcher<Reading>* const reading_;
    bool readingUnderway_ = false;
    bool following_ = false;
    // The protocol changed since the last reading started.
    bool stale_ = true;
    Ranking ranking_;
    std::vector<ProtocolRun> runs_;
    ResultsTable table_;
};
