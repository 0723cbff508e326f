#pragma once

#include "race/RaceTypes.h"
#include "race/RunOfRaceFields.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QLineEdit;

// A status for a start number in a run of the race: DNS, DNF or DSQ, a DSQ with its
// reason (OK stays disabled until one is given). Shows the participant's name when
// the number is on the start list.
class StatusDialog final : public QDialog {
    Q_OBJECT
public:
    using NameOf = RunOfRaceFields::NameOf;

    StatusDialog(const StatusEntry& proposed, int runCount, NameOf nameOf,
                 QWidget* parent = nullptr);

    StatusEntry entry() const;

    QSpinBox* numberBox() const { return fields_->numberBox(); }
    QComboBox* runBox() const { return fields_->runBox(); }
    QComboBox* statusBox() const { return status_; }
    QLineEdit* reasonField() const { return reason_; }
    QLabel* nameLabel() const { return fields_->nameLabel(); }
    QDialogButtonBox* buttons() const { return buttons_; }

private:
    void update();

    QFormLayout* const form_;
    RunOfRaceFields* const fields_;
    QComboBox* const status_;
    QLineEdit* const reason_;
    QDialogButtonBox* const buttons_;
};
