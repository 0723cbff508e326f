/*
 * Leads every request for a correction through one dialog to one protocol line. The constructor's
 * connections work out which run is meant and which window the dialog stands over; ask() runs the
 * dialog and hands its result to correctTime or liftStatus, which write the line and save the
 * backup protocol. The open race decides whether anything happens: without a session the requests
 * return silently, and followRace hides the two pop-up items.
 */
#include "features/race/CorrectionCommands.h"

#include "controls/ErrorReport.h"
#include "feature/FeatureContext.h"
#include "features/race/RaceMenu.h"
#include "protocol/ProtocolPane.h"
#include "race/OpenRace.h"
#include "race/RaceFileSession.h"
#include "race/RaceRecord.h"
#include "timing/RunController.h"
#include "timing/RunProtocol.h"

#include <QAction>
#include <QWidget>

// The controls come in non-const because the initializers add the two pop-up items through them;
// afterwards they are only read. The menu is needed during construction alone, while the other
// references must outlive this object.
CorrectionCommands::CorrectionCommands(QWidget& window, const RaceMenu& menu,
                                       FeatureControls& controls, const ProtocolPane& pane,
                                       OpenRace& race, RunController& run, RunProtocol& protocol,
                                       QObject* parent)
    : QObject(parent), window_(window), controls_(controls), pane_(pane), race_(race), run_(run),
      protocol_(protocol),
      correctTimeItem_(controls.addProtocolMenuItem(
          "correctTime", QStringLiteral("Zeit korrigieren …"),
          QStringLiteral("Die Zeit dieses Laufs im Rennen korrigieren, mit Grund"))),
      liftStatusItem_(controls.addProtocolMenuItem(
          "liftStatus", QStringLiteral("Status aufheben …"),
          QStringLiteral("DNS, DNF oder DSQ dieses Laufs im Rennen aufheben, mit Grund"))) {
    // The run is looked up inside the lambda, at the click, since the menu's line and the run
    // entry change between clicks.
    connect(correctTimeItem_, &QAction::triggered, this,
            [this] { askToCorrectTime(runAtMenuLine(), window_); });
    connect(liftStatusItem_, &QAction::triggered, this,
            [this] { askToLiftStatus(runAtMenuLine(), window_); });
    connect(menu.correctTime, &QAction::triggered, this,
            [this] { askToCorrectTime(runInEntry(), window_); });
    connect(menu.liftStatus, &QAction::triggered, this,
            [this] { askToLiftStatus(runInEntry(), window_); });
    // Requests from other windows name their own run and may bring the window to stand over; a
    // null one falls back to the main window.
    connect(&race_, &OpenRace::correctTimeAsked, this,
            [this](int startNumber, std::optional<int> raceRun, QWidget* over) {
                askToCorrectTime(runOf(startNumber, raceRun), over ? *over : window_);
            });
    connect(&race_, &OpenRace::liftStatusAsked, this,
            [this](int startNumber, std::optional<int> raceRun, QWidget* over) {
                askToLiftStatus(runOf(startNumber, raceRun), over ? *over : window_);
            });
    connect(&race_, &OpenRace::changed, this, &CorrectionCommands::followRace);
    // Sets the items' first state, as the connection above only reports later changes.
    followRace();
}

void CorrectionCommands::askToCorrectTime(const RunOfRace& proposed, QWidget& over) {
    ask(CorrectionDialog::Kind::Time, proposed, over);
}

void CorrectionCommands::askToLiftStatus(const RunOfRace& proposed, QWidget& over) {
    ask(CorrectionDialog::Kind::Status, proposed, over);
}

// Modal to the window it stands over alone: asked from the race results, the main
// window's run keys keep working behind it.
void CorrectionCommands::ask(CorrectionDialog::Kind kind, const RunOfRace& proposed,
                             QWidget& over) {
    const RaceSession* session = race_.session();
    if (!session)
        return;
    // The dialog is given the number of runs in the race, the runs already in its timing record
    // and a name lookup that turns an unknown number into an empty text.
    CorrectionDialog dialog(
        kind, proposed, session->race().runCount, RaceRunsOfRecord(session->timingRecord()),
        [session](int number) { return session->nameOf(number).value_or(QString()); }, &over);
    // Set before exec(), because a change of modality has no effect on a window already visible.
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Time and status results are separate optionals, so each is carried out only if the dialog
    // filled it.
    if (dialog.correction())
        correctTime(*dialog.correction());
    if (dialog.statusLift())
        liftStatus(*dialog.statusLift());
}

void CorrectionCommands::correctTime(const TimeCorrection& correction) {
    // Checked here too, since this can be called without going through ask().
    if (!race_.session())
        return;
    protocol_.AddProtocolLine(LineOf(correction));
    protocol_.SaveBackupProtocol();
}

// The protocol and the record first, so a status table that takes no change loses
// nothing of what the results are read from.
void CorrectionCommands::liftStatus(const StatusLift& lift) {
    if (!race_.session())
        return;
    protocol_.AddProtocolLine(LineOf(lift));
    protocol_.SaveBackupProtocol();
    // A failure in the race file is caught here, after the line and its backup are done.
    runGuarded([&] { race_.session()->clearStatus(lift.run.startNumber, lift.run.raceRun); });
}

// A line that yields no run falls back to the number and race run of the run entry, so the dialog
// still has a proposal.
RunOfRace CorrectionCommands::runAtMenuLine() const {
    return RunAtLine(pane_.lines(), controls_.protocolMenuLine()).value_or(runInEntry());
}

RunOfRace CorrectionCommands::runInEntry() const {
    return RunOfRace{run_.runNumber(), run_.raceRun()};
}

// A missing race run means the current one: number 12 without a run, asked during the second run,
// becomes 12 in run 2.
RunOfRace CorrectionCommands::runOf(int startNumber, std::optional<int> raceRun) const {
    return RunOfRace{startNumber, raceRun.value_or(run_.raceRun())};
}

void CorrectionCommands::followRace() {
    const bool open = race_.session() != nullptr;
    // Only the pop-up items are switched here; the race menu's own two actions are enabled by
    // RaceCommands::showRace.
    for (QAction* item : {correctTimeItem_, liftStatusItem_}) {
        item->setVisible(open);
        item->setEnabled(open);
    }
}
