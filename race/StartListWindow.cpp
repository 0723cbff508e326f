/*
 * Shows a start list model in a table with buttons below and a line for messages between them. The
 * buttons work out rows from the table's selection or current cell and leave the change to the
 * model, whose message signal comes back to fill or hide the line. The model is held by reference
 * and must outlive the window.
 */
#include "race/StartListWindow.h"

#include "race/StartListModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

StartListWindow::StartListWindow(StartListModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(model), table_(new QTableView(this)),
      add_(new QPushButton(QStringLiteral("Zeile &hinzufügen"), this)),
      remove_(new QPushButton(QStringLiteral("Zeilen &entfernen"), this)),
      message_(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Startliste"));
    table_->setModel(&model_);
    // selectedRows() lists only rows selected in every column, so removal depends on whole rows
    // being selected.
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setColumnWidth(0, 70);
    table_->setColumnWidth(1, 140);
    table_->setColumnWidth(2, 120);
    table_->setColumnWidth(3, 160);
    table_->setColumnWidth(4, 90);

    message_->setWordWrap(true);
    // Plain text keeps characters such as < in a message from being read as markup.
    message_->setTextFormat(Qt::PlainText);
    QPalette red = message_->palette();
    red.setColor(QPalette::WindowText, QColor(170, 0, 0));
    message_->setPalette(red);
    message_->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(remove_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addWidget(message_);
    layout->addLayout(buttons);
    resize(720, 480);

    connect(add_, &QPushButton::clicked, this, &StartListWindow::addRow);
    connect(remove_, &QPushButton::clicked, this, &StartListWindow::removeSelectedRows);
    connect(&model_, &StartListModel::message, this, &StartListWindow::showMessage);
}

void StartListWindow::addRow() {
    const QModelIndex current = table_->currentIndex();
    // With row 2 current the new row becomes row 3; without a current cell it goes to the end.
    const int row = current.isValid() ? current.row() + 1 : model_.rowCount();
    model_.insertParticipant(row);
    // The model has inserted the row by now, so its index is valid. Editing starts at the surname
    // because the number is already filled in.
    const QModelIndex added = model_.index(row, StartListModel::Surname);
    table_->setCurrentIndex(added);
    table_->edit(added);
}

void StartListWindow::removeSelectedRows() {
    // Rows are copied out as plain numbers, since removing them changes the selection being read.
    std::vector<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Without a fully selected row, the row of the current cell is taken.
    if (rows.empty() && table_->currentIndex().isValid())
        rows.push_back(table_->currentIndex().row());
    if (!rows.empty())
        model_.removeParticipants(std::move(rows));
}

void StartListWindow::showMessage(const QString& text) {
    message_->setText(text);
    message_->setVisible(!text.isEmpty());
}
