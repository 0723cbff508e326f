#pragma once

#include "race/RaceTypes.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QLineEdit;

// The race's own data: name, date, place, organiser and one or two runs. OK stays
// disabled while the name is empty.
class RaceDialog final : public QDialog {
    Q_OBJECT
public:
    explicit RaceDialog(const Race& race, QWidget* parent = nullptr);

    Race race() const;

    QLineEdit* nameField() const { return name_; }
    QDateEdit* dateField() const { return date_; }
    QLineEdit* placeField() const { return place_; }
    QLineEdit* organiserField() const { return organiser_; }
    QComboBox* runCountBox() const { return runCount_; }
    QDialogButtonBox* buttons() const { return buttons_; }

private:
    QLineEdit* const name_;
    QDateEdit* const date_;
    QLineEdit* const place_;
    QLineEdit* const organiser_;
    QComboBox* const runCount_;
    QDialogButtonBox* const buttons_;
};
