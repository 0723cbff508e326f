/*
 * Lets the user edit a race's data: the constructor fills the fields from a Race, and race()
 * builds a new one from what they hold. Nothing is stored here, so the caller reads race() once
 * the dialog is accepted.
 */
#include "race/RaceDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

RaceDialog::RaceDialog(const Race& race, QWidget* parent)
    : QDialog(parent), name_(new QLineEdit(race.name, this)), date_(new QDateEdit(this)),
      place_(new QLineEdit(race.place, this)), organiser_(new QLineEdit(race.organiser, this)),
      runCount_(new QComboBox(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setWindowTitle(QStringLiteral("Rennen"));
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // A race without a valid date is shown with today's, which race() then returns if the user
    // leaves it alone.
    date_->setDate(race.date.isValid() ? race.date : QDate::currentDate());
    runCount_->addItem(QStringLiteral("Ein Durchgang"), 1);
    runCount_->addItem(QStringLiteral("Zwei Durchgänge"), 2);
    // The index is the item's place, the count its data: 2 picks index 1, and a count other than 2
    // is shown as one run.
    runCount_->setCurrentIndex(race.runCount == 2 ? 1 : 0);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Name des Rennens:"), name_);
    form->addRow(QStringLiteral("&Datum:"), date_);
    form->addRow(QStringLiteral("&Ort:"), place_);
    form->addRow(QStringLiteral("&Veranstalter:"), organiser_);
    form->addRow(QStringLiteral("D&urchgänge:"), runCount_);
    form->addRow(buttons_);
    setMinimumWidth(420);

    const auto nameGiven = [this] {
        buttons_->button(QDialogButtonBox::Ok)->setEnabled(!name_->text().trimmed().isEmpty());
    };
    connect(name_, &QLineEdit::textChanged, this, nameGiven);
    // Called once by hand, since the name set at construction came before the connection and sent
    // no signal to it.
    nameGiven();
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

Race RaceDialog::race() const {
    return Race{.name = name_->text().trimmed(),
                .date = date_->date(),
                .place = place_->text().trimmed(),
                .organiser = organiser_->text().trimmed(),
                .runCount = runCount_->currentData().toInt()};
}
