#pragma once

#include "protocol/ProtocolRuns.h"
#include "protocol/ResultsList.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>

class QTimer;

// The results list of the protocol for a table view. It reads the protocol again when
// told that it changed, ranks the runs at the display's resolution and keeps the order
// the user chose; changing the order or the resolution ranks again without reading.
//
// Reading a long protocol takes milliseconds on the GUI thread, so a change is read
// on the next pass of the event loop (the two or three lines of a run command cost
// one reading), and only while the list is followed, that is, while a window shows it.
class ResultsListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using ProtocolLines = std::function<QStringList()>;

    ResultsListModel(ProtocolLines protocolLines, TimeFormatter format, QObject* parent = nullptr);

    // Connected to the protocol's change notice.
    void protocolChanged();
    // When the list starts being followed, a protocol that changed meanwhile is read at once.
    void setFollowing(bool following);
    bool isFollowing() const { return following_; }
    // Reads the protocol now.
    void reread();

    // The display's resolution (0 to 2 digits after the comma) and the split limit.
    void setDisplay(int resolution, int splitLimit);
    void setOrder(ResultsOrder order);
    ResultsOrder order() const { return order_; }

    const ResultsTable& table() const { return table_; }
    // Whether the row stands for a run with a stop line.
    bool isFinished(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    void orderChanged(ResultsOrder order);

private:
    void rebuild();

    ProtocolLines protocolLines_;
    TimeFormatter format_;
    QTimer* const pendingRead_;
    bool following_ = false;
    bool stale_ = true;
    int resolution_ = 2;
    int splitLimit_ = 0;
    ResultsOrder order_ = ResultsOrder::ByTime;
    std::vector<ProtocolRun> runs_;
    ResultsTable table_;
};
