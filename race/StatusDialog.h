#pragma once

#include "race/RaceTypes.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// A status for a start number in a run of the race: DNS, DNF or DSQ, a DSQ with its
// reason (OK stays disabled until one is given). Shows the participant's name when
// the number is on the start list.
class StatusDialog final : public QDialog {
    Q_OBJECT
public:
    using NameOf = std::function<QString(int startNumber)>;

    StatusDialog(const StatusEntry& proposed, int runCount, NameOf nameOf,
                 QWidget* parent = nullptr);

    StatusEntry entry() const;

    QSpinBox* numberBox() const { return number_; }
    QComboBox* runBox() const { return run_; }
    QComboBox* statusBox() const { return status_; }
    QLineEdit* reasonField() const { return reason_; }
    QLabel* nameLabel() const { return name_; }
    QDialogButtonBox* buttons() const { return buttons_; }

private:
    void update();

    NameOf nameOf_;
    QSpinBox* const number_;
    QLabel* const name_;
    QComboBox* const run_;
    QComboBox* const status_;
    QLineEdit* const reason_;
    QDialogButtonBox* const buttons_;
};
