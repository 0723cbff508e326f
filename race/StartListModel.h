#pragma once

#include "race/RaceTypes.h"

#include <QAbstractTableModel>
#include <functional>
#include <vector>

// The start list as a table to edit: a row per participant in start order, a column
// per field. Every edit that leaves the list whole (each start number present and
// once only) is handed to the store at once; an edit that would break it is refused
// with a German message and changes nothing. A store that fails leaves the edit here,
// in memory, and says why; the next edit that is stored takes it along.
class StartListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Surname, FirstName, Club, Category, YearOfBirth, ColumnCount };
    // Writes the whole list; throws a KronaltError whose text is German.
    using Store = std::function<void(const std::vector<Participant>&)>;

    explicit StartListModel(std::vector<Participant> participants, Store store,
                            QObject* parent = nullptr);

    const std::vector<Participant>& participants() const { return participants_; }
    // Replaces the whole list (an import); refused like an edit when it is not whole.
    bool replaceAll(std::vector<Participant> participants);
    // A new row at `row`, numbered one above the highest start number.
    void insertParticipant(int row);
    void removeParticipants(std::vector<int> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // An edit refused, a store that failed; empty again after the next stored change.
    void message(const QString& text);

private:
    void store();
    bool refuse(const QString& text);

    std::vector<Participant> participants_;
    Store store_;
};
