/*
 * Offers one combo box per start list field and turns the choices into a column mapping. A field's
 * number is its index in boxes_, and each item carries its column as data, with -1 for none, so
 * mapping() can read the boxes directly. Every change of a box runs allowOk(), which judges the
 * mapping anew.
 */
#include "race/import/ColumnMappingDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ColumnMappingDialog::ColumnMappingDialog(const QStringList& headings, const ColumnMapping& proposed,
                                         QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Spalten zuordnen"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Welche Spalte der Datei gehört in welches Feld der Startliste?"), this));
    auto* form = new QFormLayout;
    for (int field = 0; field < StartListFieldCount; ++field) {
        auto* box = new QComboBox(this);
        box->addItem(QStringLiteral("(keine)"), -1);
        for (int column = 0; column < headings.size(); ++column) {
            // A blank heading is named by its place from 1, so column 2 shows as "Spalte 3".
            const QString heading = headings[column].isEmpty()
                                        ? QStringLiteral("Spalte %1").arg(column + 1)
                                        : headings[column];
            box->addItem(heading, column);
        }
        // A proposed column that is not offered, such as 7 of 4 headings, gives -1 and falls back
        // to item 0, "(keine)". The choice is set before connecting because allowOk() needs
        // buttons_ and all the boxes, which do not exist yet.
        box->setCurrentIndex(std::max(0, box->findData(proposed.columns[std::size_t(field)])));
        connect(box, &QComboBox::currentIndexChanged, this, &ColumnMappingDialog::allowOk);
        boxes_[std::size_t(field)] = box;
        form->addRow(StartListFieldName(StartListField(field)) + QLatin1Char(':'), box);
    }
    layout->addLayout(form);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    allowOk();
}

ColumnMapping ColumnMappingDialog::mapping() const {
    ColumnMapping mapping;
    for (std::size_t field = 0; field < boxes_.size(); ++field)
        mapping.columns[field] = boxes_[field]->currentData().toInt();
    return mapping;
}

void ColumnMappingDialog::allowOk() {
    // Columns count from 0, so 0 is a valid choice and only -1 disables OK.
    buttons_->button(QDialogButtonBox::Ok)
        ->setEnabled(mapping().column(StartListField::StartNumber) >= 0);
}
