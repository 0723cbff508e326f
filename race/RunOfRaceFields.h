#pragma once

#include "race/RunCorrection.h"

#include <QObject>
#include <functional>

class QComboBox;
class QFormLayout;
class QLabel;
class QSpinBox;

// The start number and the run of the race that a status or a correction is for, with
// the participant's name below the number (or that the number is not on the start
// list): the first rows of the race's status and correction dialogs.
class RunOfRaceFields final : public QObject {
    Q_OBJECT
public:
    using NameOf = std::function<QString(int startNumber)>;

    // Adds its rows to `form`, whose widget becomes the fields' parent.
    RunOfRaceFields(QFormLayout& form, const RunOfRace& proposed, int runCount, NameOf nameOf);

    RunOfRace run() const;

    QSpinBox* numberBox() const { return number_; }
    QComboBox* runBox() const { return run_; }
    QLabel* nameLabel() const { return name_; }

signals:
    // The number or the run changed.
    void changed();

private:
    void showName();

    const NameOf nameOf_;
    QSpinBox* const number_;
    QLabel* const name_;
    QComboBox* const run_;
};
