#pragma once

#include "race/RaceRuns.h"
#include "race/RunCorrection.h"
#include "race/RunOfRaceFields.h"

#include <QDialog>
#include <optional>

class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QLineEdit;

// "Zeit korrigieren" and "Status aufheben" for a start number in a run of the race: what
// the race's record gives the run now, for a correction the new time (shown in words as
// it is read), and the reason. OK checks them; a problem is shown in red below the
// fields and the dialog stays open.
class CorrectionDialog final : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Time, Status };
    using NameOf = RunOfRaceFields::NameOf;

    CorrectionDialog(Kind kind, const RunOfRace& proposed, int runCount, RaceRuns runs,
                     NameOf nameOf, QWidget* parent = nullptr);

    // After OK: the one asked for.
    const std::optional<TimeCorrection>& correction() const { return correction_; }
    const std::optional<StatusLift>& statusLift() const { return statusLift_; }

    QSpinBox* numberBox() const { return fields_->numberBox(); }
    QComboBox* runBox() const { return fields_->runBox(); }
    QLabel* outcomeLabel() const { return outcome_; }
    // Only for a correction.
    QLineEdit* timeField() const { return time_; }
    QLabel* spokenTimeLabel() const { return spokenTime_; }
    QLineEdit* reasonField() const { return reason_; }
    QLabel* problemLabel() const { return problem_; }
    QDialogButtonBox* buttons() const { return buttons_; }

    void accept() override;

private:
    void update();
    void showProblem(const QString& problem);
    void focusWhatToChange(const RunOutcome& now);

    const Kind kind_;
    const RaceRuns runs_;
    QFormLayout* const form_;
    RunOfRaceFields* const fields_;
    QLabel* const outcome_;
    QLineEdit* const time_;
    QLabel* const spokenTime_;
    QLineEdit* const reason_;
    QLabel* const problem_;
    QDialogButtonBox* const buttons_;
    std::optional<TimeCorrection> correction_;
    std::optional<StatusLift> statusLift_;
};
