/*
 * Asks for a status, its reason, and the number and run it applies to, and returns them as one
 * entry. Each change of status or reason runs update(), which reads the form through entry() and
 * enables or disables OK. The number and run have no part in that check.
 */
#include "race/StatusDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

// form_ must be created before fields_, which adds its rows to the form and takes the form's
// widget as parent. This also puts number and run above the status.
StatusDialog::StatusDialog(const StatusEntry& proposed, int runCount, NameOf nameOf,
                           QWidget* parent)
    : QDialog(parent), form_(new QFormLayout(this)),
      fields_(new RunOfRaceFields(*form_, RunOfRace{proposed.startNumber, proposed.run}, runCount,
                                  std::move(nameOf))),
      status_(new QComboBox(this)), reason_(new QLineEdit(proposed.reason, this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setWindowTitle(QStringLiteral("Status setzen"));
    // Each item carries its enum value as data, so entry() depends on neither the order nor the
    // text of the items.
    status_->addItem(QStringLiteral("DNS – nicht gestartet"), static_cast<int>(RunStatus::Dns));
    status_->addItem(QStringLiteral("DNF – nicht im Ziel"), static_cast<int>(RunStatus::Dnf));
    status_->addItem(QStringLiteral("DSQ – disqualifiziert"), static_cast<int>(RunStatus::Dsq));
    status_->setCurrentIndex(status_->findData(static_cast<int>(proposed.status)));

    form_->addRow(QStringLiteral("S&tatus:"), status_);
    form_->addRow(QStringLiteral("&Grund:"), reason_);
    form_->addRow(buttons_);
    setMinimumWidth(380);

    connect(status_, &QComboBox::currentIndexChanged, this, &StatusDialog::update);
    connect(reason_, &QLineEdit::textChanged, this, &StatusDialog::update);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The proposed values were set before the connections, so OK needs its first state here.
    update();
}

StatusEntry StatusDialog::entry() const {
    return StatusEntry{.startNumber = fields_->run().startNumber,
                       .run = fields_->run().raceRun,
                       .status = static_cast<RunStatus>(status_->currentData().toInt()),
                       .reason = reason_->text().trimmed()};
}

// Hides QWidget::update(), so a call through this class runs this check and requests no repaint.
// As entry() trims the reason, a DSQ with only spaces keeps OK disabled.
void StatusDialog::update() {
    const bool reasonMissing = entry().status == RunStatus::Dsq && entry().reason.isEmpty();
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(!reasonMissing);
    reason_->setPlaceholderText(reasonMissing ? QStringLiteral("Bei DSQ nötig, z. B. Tor 5")
                                              : QString());
}
