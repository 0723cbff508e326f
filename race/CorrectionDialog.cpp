/*
 * Lets the user correct a run's time or lift its status, one form serving both kinds. Each edit
 * passes through update(), which looks the chosen run up in the dialog's own copy of the race's
 * runs and clears the last problem. accept() checks the input and either stores the one result
 * that fits the kind and closes, or shows the problem and moves the focus. The results stay empty
 * until a check has succeeded.
 */
#include "race/CorrectionDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

// The layout must exist before the run fields that are built on it, so form_ has to stay declared
// ahead of fields_.
CorrectionDialog::CorrectionDialog(Kind kind, const RunOfRace& proposed, int runCount,
                                   RaceRuns runs, NameOf nameOf, QWidget* parent)
    : QDialog(parent), kind_(kind), runs_(std::move(runs)), form_(new QFormLayout(this)),
      fields_(new RunOfRaceFields(*form_, proposed, runCount, std::move(nameOf))),
      outcome_(new QLabel(this)), time_(new QLineEdit(this)), spokenTime_(new QLabel(this)),
      reason_(new QLineEdit(this)), problem_(new QLabel(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setWindowTitle(kind == Kind::Time ? QStringLiteral("Zeit korrigieren")
                                      : QStringLiteral("Status aufheben"));
    // Plain text shows characters such as "<" as they stand instead of letting the label detect
    // markup.
    for (QLabel* label : {outcome_, spokenTime_, problem_})
        label->setTextFormat(Qt::PlainText);
    time_->setPlaceholderText(QStringLiteral("z. B. 45,13 oder 1.05,43"));
    reason_->setPlaceholderText(kind == Kind::Time ? QStringLiteral("z. B. Lichtschranke zu früh")
                                                   : QStringLiteral("z. B. Protest angenommen"));
    problem_->setWordWrap(true);
    QPalette alarm = problem_->palette();
    alarm.setColor(QPalette::WindowText, Qt::red);
    problem_->setPalette(alarm);
    problem_->hide();

    form_->addRow(QStringLiteral("Bisher:"), outcome_);
    if (kind == Kind::Time) {
        form_->addRow(QStringLiteral("&Neue Zeit:"), time_);
        form_->addRow(QString(), spokenTime_);
    } else {
        // Both widgets are children of the dialog for either kind; without a row in the layout
        // they would otherwise appear unplaced on top of it.
        time_->hide();
        spokenTime_->hide();
    }
    form_->addRow(QStringLiteral("&Grund:"), reason_);
    form_->addRow(problem_);
    form_->addRow(buttons_);
    setMinimumWidth(420);

    connect(fields_, &RunOfRaceFields::changed, this, &CorrectionDialog::update);
    connect(time_, &QLineEdit::textChanged, this, &CorrectionDialog::update);
    connect(reason_, &QLineEdit::textChanged, this, &CorrectionDialog::update);
    connect(buttons_, &QDialogButtonBox::accepted, this, &CorrectionDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // No change signal has reached the dialog yet, so the proposed run's outcome is filled in
    // here.
    update();
    (kind == Kind::Time ? time_ : reason_)->setFocus();
}

void CorrectionDialog::update() {
    outcome_->setText(OutcomeText(OutcomeOf(runs_, fields_->run())));
    const auto typed = ReadTypedRunTime(time_->text());
    const ProtocolTime* time = std::get_if<ProtocolTime>(&typed);
    spokenTime_->setText(time ? QStringLiteral("= %1").arg(SpokenRunTime(*time)) : QString());
    showProblem({});
}

void CorrectionDialog::showProblem(const QString& problem) {
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
}

// A problem keeps the dialog open with what was typed, so nothing is typed twice.
void CorrectionDialog::accept() {
    // Looked up again in runs_, which stays as it was when the dialog was built.
    const RunOutcome now = OutcomeOf(runs_, fields_->run());
    QString problem;
    if (kind_ == Kind::Time) {
        auto checked = CorrectTime(now, fields_->run(), time_->text(), reason_->text());
        if (auto* correction = std::get_if<TimeCorrection>(&checked))
            correction_ = std::move(*correction);
        else
            problem = std::get<QString>(checked);
    } else {
        auto checked = LiftStatus(now, fields_->run(), reason_->text());
        if (auto* lift = std::get_if<StatusLift>(&checked))
            statusLift_ = std::move(*lift);
        else
            problem = std::get<QString>(checked);
    }
    // An empty text means success here, so a refused check must always bring a non-empty problem.
    if (!problem.isEmpty()) {
        showProblem(problem);
        focusWhatToChange(now);
        return;
    }
    QDialog::accept();
}

// The field the problem is about: the time, the number of a run without a status, or
// else the reason.
void CorrectionDialog::focusWhatToChange(const RunOutcome& now) {
    // Repeats the check with a filled-in reason: if "45,13" was refused for its empty reason and
    // passes now, the time is not at fault and the focus goes to the reason.
    const bool timeFails =
        kind_ == Kind::Time && std::holds_alternative<QString>(CorrectTime(
                                   now, fields_->run(), time_->text(), QStringLiteral("Grund")));
    if (timeFails)
        time_->setFocus();
    else if (kind_ == Kind::Status && !now.status)
        fields_->numberBox()->setFocus();
    else
        reason_->setFocus();
}
