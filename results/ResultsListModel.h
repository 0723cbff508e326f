#pragma once

#include "protocol/format/ParsedProtocol.h"
#include "results/ResultsList.h"

#include <QAbstractTableModel>
#include <QFutureWatcher>
#include <vector>

// The results list of the protocol for a table view. It ranks the runs of each reading
// of the protocol it is given by their times as timed and keeps the order the user chose
// (by any column, either way); changing the order or the split limit ranks again
// without a new reading.
//
// Ranking and writing the rows of a long day's protocol is more than the GUI thread may
// spend between two run commands: a worker thread ranks the reading, and the table is
// shown when that is done. One ranking at a time (a reading that comes meanwhile is
// ranked when it ends), and only while the list is followed, that is, while a window
// shows it.
class ResultsListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // `format` runs on the worker thread as well.
    explicit ResultsListModel(TimeFormatter format, QObject* parent = nullptr);

    // When the list starts being followed, a reading that came meanwhile is ranked at once.
    void setFollowing(bool following);
    // Waits for the ranking under way, if any, and shows its result; for tests and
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

public slots:
    // The protocol as the feed read it after a burst of changes.
    void protocolParsed(const ParsedProtocolPtr& protocol);

signals:
    void orderChanged(const ResultsOrder& order);
    // A ranking done on the worker is shown.
    void ranked();

private:
    // How the runs are ranked and written.
    struct Ranking {
        int splitLimit = 0;
        ResultsOrder order = ResultsOrder::ByTime;
        friend bool operator==(const Ranking&, const Ranking&) = default;
    };
    // A ranking's result: the reading ranked, and the table as ranked when it started.
    struct Reading {
        ParsedProtocolPtr protocol;
        Ranking ranking;
        ResultsTable table;
    };

    static ResultsTable rank(const std::vector<ProtocolRun>& runs, const Ranking& ranking,
                             const TimeFormatter& format);
    // Starts ranking the newest reading now.
    void reread();
    void rebuild();
    void replaceTable(ResultsTable table);
    // Shows a finished reading and starts the next one if the protocol changed meanwhile.
    void takeReading();

    TimeFormatter format_;
    QFutureWatcher<Reading>* const reading_;
    bool readingUnderway_ = false;
    bool following_ = false;
    // A reading came since the last ranking started.
    bool stale_ = true;
    // The newest reading, and the one whose runs the table shows.
    ParsedProtocolPtr protocol_ = EmptyParsedProtocol();
    ParsedProtocolPtr shown_ = EmptyParsedProtocol();
    Ranking ranking_;
    ResultsTable table_;
};
