/*
 * Builds the form rows that pick a start number and a run, and reads them back as one value. A
 * change of the number refreshes the name label before changed() goes out, while a change of the
 * run only emits changed().
 */
#include "race/RunOfRaceFields.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <algorithm>

RunOfRaceFields::RunOfRaceFields(QFormLayout& form, const RunOfRace& proposed, int runCount,
                                 NameOf nameOf)
    : QObject(form.parentWidget()), nameOf_(std::move(nameOf)),
      number_(new QSpinBox(form.parentWidget())), name_(new QLabel(form.parentWidget())),
      run_(new QComboBox(form.parentWidget())) {
    number_->setRange(1, 999999);
    number_->setValue(std::max(1, proposed.startNumber));
    for (int raceRun = 1; raceRun <= std::max(1, runCount); ++raceRun)
        run_->addItem(QStringLiteral("%1. Durchgang").arg(raceRun), raceRun);
    // findData() gives -1 for a run that is not offered, such as run 3 of 2; the first run is then
    // chosen.
    run_->setCurrentIndex(std::max(0, run_->findData(proposed.raceRun)));
    name_->setTextFormat(Qt::PlainText);
    form.addRow(QStringLiteral("&Startnummer:"), number_);
    form.addRow(QString(), name_);
    form.addRow(QStringLiteral("&Durchgang:"), run_);
    connect(number_, &QSpinBox::valueChanged, this, &RunOfRaceFields::showName);
    connect(number_, &QSpinBox::valueChanged, this, &RunOfRaceFields::changed);
    connect(run_, &QComboBox::currentIndexChanged, this, &RunOfRaceFields::changed);
    // The number was set before the signals were connected, so the first name has to be fetched
    // here.
    showName();
}

RunOfRace RunOfRaceFields::run() const {
    return RunOfRace{number_->value(), run_->currentData().toInt()};
}

void RunOfRaceFields::showName() {
    const QString name = nameOf_ ? nameOf_(number_->value()) : QString();
    name_->setText(name.isEmpty() ? QStringLiteral("(nicht in der Startliste)") : name);
}
