/*
 * Keeps the participants in memory and lets a view edit them cell by cell, by whole rows or all at
 * once. Typed values and imported lists are checked by flawOf() before they replace anything. A
 * change is made in the list and announced to the views first, and store() then hands the complete
 * list to the callback. Refusals and the outcome of storing both leave through message(), where an
 * empty text means the list was stored.
 */
#include "race/StartListModel.h"

#include <algorithm>
#include <exception>
#include <set>

namespace {

// Why a list is not whole; empty when it is.
QString flawOf(const std::vector<Participant>& participants) {
    // The first faulty row decides the message: the numbers 4, 0, 4 report the missing number, not
    // the duplicate.
    std::set<int> numbers;
    for (const Participant& participant : participants) {
        if (participant.startNumber < 1)
            return QStringLiteral("Jede Zeile braucht eine Startnummer ab 1.");
        if (!numbers.insert(participant.startNumber).second)
            return QStringLiteral("Die Startnummer %1 ist schon vergeben.")
                .arg(participant.startNumber);
    }
    return {};
}

QString yearText(const std::optional<int>& year) {
    return year ? QString::number(*year) : QString();
}

} // namespace

StartListModel::StartListModel(std::vector<Participant> participants, Store store, QObject* parent)
    : QAbstractTableModel(parent), participants_(std::move(participants)),
      store_(std::move(store)) {}

int StartListModel::rowCount(const QModelIndex& parent) const {
    // A cell has no children in a table, so a valid parent gets no rows; only the invisible root
    // has them.
    return parent.isValid() ? 0 : static_cast<int>(participants_.size());
}

int StartListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StartListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const Participant& p = participants_.at(static_cast<std::size_t>(index.row()));
    switch (index.column()) {
    case Number:
        // Edited as text, so that a number typed wrong or none can be told about.
        return role == Qt::EditRole ? QVariant(QString::number(p.startNumber))
                                    : QVariant(p.startNumber);
    case Surname:
        return p.surname;
    case FirstName:
        return p.firstName;
    case Club:
        return p.club;
    case Category:
        return p.category;
    case YearOfBirth:
        return yearText(p.yearOfBirth);
    default:
        return {};
    }
}

QVariant StartListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    // Rows are numbered by their place from 1, which need not be the start number.
    if (orientation == Qt::Vertical)
        return section + 1;
    // The order must follow the Column enum, since the section is used as the index.
    static const char* const headings[] = {"Startnr.", "Name",      "Vorname",
                                           "Verein",   "Kategorie", "Jahrgang"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(headings[section])
                                                 : QVariant();
}

Qt::ItemFlags StartListModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool StartListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // The edit is made on a copy, so a refusal below leaves the list as it was.
    Participant changed = participants_.at(static_cast<std::size_t>(index.row()));
    const QString text = value.toString().trimmed();
    switch (index.column()) {
    case Number: {
        bool isNumber = false;
        const int number = text.toInt(&isNumber);
        if (!isNumber || number < 1)
            return refuse(QStringLiteral("Die Startnummer muss eine ganze Zahl ab 1 sein."));
        changed.startNumber = number;
        break;
    }
    case Surname:
        changed.surname = text;
        break;
    case FirstName:
        changed.firstName = text;
        break;
    case Club:
        changed.club = text;
        break;
    case Category:
        changed.category = text;
        break;
    case YearOfBirth: {
        bool isNumber = false;
        const int year = text.toInt(&isNumber);
        // An empty text clears the year, so it is let through before the number is judged, as
        // toInt() fails on it. 1900 and 2100 are themselves accepted.
        if (!text.isEmpty() && (!isNumber || year < 1900 || year > 2100))
            return refuse(QStringLiteral("Der Jahrgang ist ein Jahr wie 2011, oder leer."));
        changed.yearOfBirth = text.isEmpty() ? std::nullopt : std::optional(year);
        break;
    }
    default:
        return false;
    }
    // A duplicate shows only against the other rows, so a copy of the whole list is checked. The
    // edited row is replaced in it, so typing its own number again is no duplicate.
    std::vector<Participant> list = participants_;
    list[static_cast<std::size_t>(index.row())] = changed;
    if (const QString flaw = flawOf(list); !flaw.isEmpty())
        return refuse(flaw);
    participants_ = std::move(list);
    emit dataChanged(index, index);
    // The edit counts as made even when storing fails: it stays in memory, the view shows it, and
    // the result is still true.
    store();
    return true;
}

bool StartListModel::replaceAll(std::vector<Participant> participants) {
    // Checked before the reset begins, so a refused import leaves the views undisturbed.
    if (const QString flaw = flawOf(participants); !flaw.isEmpty())
        return refuse(flaw);
    beginResetModel();
    participants_ = std::move(participants);
    endResetModel();
    store();
    return true;
}

void StartListModel::insertParticipant(int row) {
    // A row outside the list moves to the nearest end; the row count itself is allowed and
    // appends.
    row = std::clamp(row, 0, rowCount());
    // The numbers 3, 7 and 5 give 8 for the new row, and an empty list gives 1.
    int highest = 0;
    for (const Participant& participant : participants_)
        highest = std::max(highest, participant.startNumber);
    Participant added;
    added.startNumber = highest + 1;
    beginInsertRows({}, row, row);
    participants_.insert(participants_.begin() + row, added);
    endInsertRows();
    store();
}

void StartListModel::removeParticipants(std::vector<int> rows) {
    // Rows go from the highest down, so that a removal does not shift those still to come: rows 1
    // and 3 are removed as 3, then 1. Sorting also puts duplicates side by side for unique(); a
    // row named twice would otherwise take its neighbour along.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows) {
        if (row < 0 || row >= rowCount())
            continue;
        beginRemoveRows({}, row, row);
        participants_.erase(participants_.begin() + row);
        endRemoveRows();
    }
    // Stored once after the last removal, not per row.
    store();
}

void StartListModel::store() {
    // A failed store is reported but not rolled back. The next change passes the whole list again
    // and so includes this one.
    try {
        store_(participants_);
        emit message(QString());
    } catch (const std::exception& error) {
        emit message(QString::fromLocal8Bit(error.what()) +
                     QStringLiteral(" Die Änderung ist nur im Programm."));
    }
}

// Returns false so that an edit can report its refusal and end in one statement.
bool StartListModel::refuse(const QString& text) {
    emit message(text);
    return false;
}
