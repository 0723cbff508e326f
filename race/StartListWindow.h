#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;
class StartListModel;

// The start list in a window of its own: a table to edit in place, a row added below
// the current one or the selected rows removed, and a red line that says why an edit
// was refused or could not be stored.
class StartListWindow final : public QWidget {
    Q_OBJECT
public:
    explicit StartListWindow(StartListModel& model, QWidget* parent = nullptr);

    QTableView* table() const { return table_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* removeButton() const { return remove_; }
    QLabel* messageLine() const { return message_; }

    void addRow();
    void removeSelectedRows();

private:
    void showMessage(const QString& text);

    StartListModel& model_;
    QTableView* const table_;
    QPushButton* const add_;
    QPushButton* const remove_;
    QLabel* const message_;
};
