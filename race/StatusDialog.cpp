#include "race/StatusDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

StatusDialog::StatusDialog(const StatusEntry& proposed, int runCount, NameOf nameOf,
                           QWidget* parent)
    : QDialog(parent), nameOf_(std::move(nameOf)), number_(new QSpinBox(this)),
      name_(new QLabel(this)), run_(new QComboBox(this)), status_(new QComboBox(this)),
      reason_(new QLineEdit(proposed.reason, this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setWindowTitle(QStringLiteral("Status setzen"));
    number_->setRange(1, 999999);
    number_->setValue(std::max(1, proposed.startNumber));
    for (int run = 1; run <= std::max(1, runCount); ++run)
        run_->addItem(QStringLiteral("%1. Durchgang").arg(run), run);
    run_->setCurrentIndex(std::max(0, run_->findData(proposed.run)));
    status_->addItem(QStringLiteral("DNS – nicht gestartet"), static_cast<int>(RunStatus::Dns));
    status_->addItem(QStringLiteral("DNF – nicht im Ziel"), static_cast<int>(RunStatus::Dnf));
    status_->addItem(QStringLiteral("DSQ – disqualifiziert"), static_cast<int>(RunStatus::Dsq));
    status_->setCurrentIndex(status_->findData(static_cast<int>(proposed.status)));
    name_->setTextFormat(Qt::PlainText);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Startnummer:"), number_);
    form->addRow(QString(), name_);
    form->addRow(QStringLiteral("&Durchgang:"), run_);
    form->addRow(QStringLiteral("S&tatus:"), status_);
    form->addRow(QStringLiteral("&Grund:"), reason_);
    form->addRow(buttons_);
    setMinimumWidth(380);

    connect(number_, &QSpinBox::valueChanged, this, &StatusDialog::update);
    connect(status_, &QComboBox::currentIndexChanged, this, &StatusDialog::update);
    connect(reason_, &QLineEdit::textChanged, this, &StatusDialog::update);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    update();
}

StatusEntry StatusDialog::entry() const {
    return StatusEntry{.startNumber = number_->value(),
                       .run = run_->currentData().toInt(),
                       .status = static_cast<RunStatus>(status_->currentData().toInt()),
                       .reason = reason_->text().trimmed()};
}

void StatusDialog::update() {
    const QString name = nameOf_ ? nameOf_(number_->value()) : QString();
    name_->setText(name.isEmpty() ? QStringLiteral("(nicht in der Startliste)") : name);
    const bool reasonMissing = entry().status == RunStatus::Dsq && entry().reason.isEmpty();
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(!reasonMissing);
    reason_->setPlaceholderText(reasonMissing ? QStringLiteral("Bei DSQ nötig, z. B. Tor 5")
                                              : QString());
}
