/*
 * Connects the race menu to the open race session and keeps the run controller supplied with its
 * start list. Opening and creating both end in take(), which swaps the session, hands the
 * controller a SessionStartOrder and refreshes the menu; closing undoes this in reverse. The
 * controller holds a bare pointer to that start order, which in turn refers to the session, so it
 * must be detached before either is destroyed. Without a session the commands that need a race
 * return at once.
 */
#include "app/RaceCommands.h"

#include "app/KronaltApplication.h"
#include "protocol/format/ProtocolLines.h"
#include "race/RaceFileSession.h"
#include "race/import/StartListImportDialog.h"
#include "timing/RunController.h"
#include "timing/RunProtocol.h"
#include "timing/StartOrder.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

// The open race's start list as the run entry reads it.
class SessionStartOrder final : public StartOrder {
public:
    // Keeps a reference, so the session must outlive this object.
    explicit SessionStartOrder(const RaceSession& session) : session_(session) {}
    // Built anew from the session at each call, in the start list's order, so a changed list shows
    // at the next call.
    std::vector<int> startNumbers() const override {
        std::vector<int> numbers;
        for (const Participant& participant : session_.startList())
            numbers.push_back(participant.startNumber);
        return numbers;
    }
    std::optional<QString> nameOf(int startNumber) const override {
        return session_.nameOf(startNumber);
    }

private:
    const RaceSession& session_;
};

namespace {

QString fileFilter() {
    return QStringLiteral("Renndateien (*.%1)").arg(RaceFileExtension());
}

} // namespace

RaceCommands::RaceCommands(QWidget& window, const RaceControls& controls, RunController& run,
                           RunProtocol& protocol, QString documentsFolder, QObject* parent)
    : QObject(parent), window_(window), c_(controls), run_(run), protocol_(protocol),
      documentsFolder_(std::move(documentsFolder)) {
    connect(c_.NeuesRennen1, &QAction::triggered, this, &RaceCommands::NeuesRennen1Click);
    connect(c_.RennenOeffnen1, &QAction::triggered, this, &RaceCommands::RennenOeffnen1Click);
    connect(c_.RennenSchliessen1, &QAction::triggered, this, &RaceCommands::RennenSchliessen1Click);
    connect(c_.Renndaten1, &QAction::triggered, this, &RaceCommands::Renndaten1Click);
    connect(c_.Startliste1, &QAction::triggered, this, &RaceCommands::Startliste1Click);
    connect(c_.StartlisteImportieren1, &QAction::triggered, this,
            &RaceCommands::StartlisteImportieren1Click);
    // Both run items share one method; the number passed is the race run, counted from 1.
    connect(c_.Durchgang1, &QAction::triggered, this, [this] { switchRaceRun(1); });
    connect(c_.Durchgang2, &QAction::triggered, this, [this] { switchRaceRun(2); });
    connect(c_.StatusSetzen1, &QAction::triggered, this, &RaceCommands::StatusSetzen1Click);
    // The checked run follows the protocol, whoever wrote its line.
    connect(c_.bRennen->menu(), &QMenu::aboutToShow, this, &RaceCommands::showRaceRun);
}

// The controller lives on after this object, while startOrder_ dies with it; without this call the
// controller would keep a dangling pointer.
RaceCommands::~RaceCommands() {
    run_.setStartOrder(nullptr);
}

bool RaceCommands::openRace(const QString& path) {
    bool opened = false;
    runGuarded([&] {
        // The new session is complete before take() touches the old one, so a file that fails to
        // open leaves the current race in place. The flag is set last and stays false if an
        // exception cuts this short.
        take(OpenRaceSession(path));
        opened = true;
    });
    return opened;
}

void RaceCommands::NeuesRennen1Click() {
    const std::optional<Race> race = AskNewRace(&window_);
    if (!race)
        return;
    QString path = QFileDialog::getSaveFileName(
        &window_, QStringLiteral("Neues Rennen speichern unter"),
        QDir(documentsFolder_).filePath(race->name + u'.' + RaceFileExtension()), fileFilter());
    if (path.isEmpty())
        return;
    // The dialog may return a name typed without the extension. It is appended, not exchanged:
    // "Cup.1" keeps its ".1" and gets the extension behind it.
    if (!path.endsWith(u'.' + RaceFileExtension()))
        path += u'.' + RaceFileExtension();
    runGuarded([&] { take(CreateRaceSession(path, *race)); });
}

void RaceCommands::RennenOeffnen1Click() {
    const QString path = QFileDialog::getOpenFileName(&window_, QStringLiteral("Rennen öffnen"),
                                                      documentsFolder_, fileFilter());
    if (!path.isEmpty())
        openRace(path);
}

void RaceCommands::RennenSchliessen1Click() {
    if (!session_)
        return;
    // From user to used: the controller lets go of the start order, then the start order goes,
    // then the session it refers to.
    run_.setStartOrder(nullptr);
    startOrder_.reset();
    session_.reset();
    showRace();
    emit raceChanged();
}

void RaceCommands::Renndaten1Click() {
    if (!session_)
        return;
    runGuarded([this] { session_->editRace(&window_); });
    // The name in the tool tip and the number of runs, which decides on Durchgang2, may have
    // changed.
    showRace();
}

void RaceCommands::Startliste1Click() {
    if (session_)
        session_->showStartList();
}

// Headings that name neither the start number nor the name are mapped in a small dialog,
// and the rows that cannot be taken are listed before anything is: what the operator
// takes replaces the start list in one transaction, or the list stays as it was.
void RaceCommands::StartlisteImportieren1Click() {
    if (!session_)
        return;
    std::optional<std::vector<Participant>> taken = AskForStartList(
        &window_, [this] { return ChooseStartListFile(&window_, documentsFolder_); });
    // Empty when the operator took nothing; the list is then left alone.
    if (!taken)
        return;
    QString reason;
    if (!session_->replaceStartList(std::move(*taken), &reason)) {
        QMessageBox::warning(&window_, QStringLiteral("Startliste importieren"),
                             QStringLiteral("Die Startliste blieb, wie sie war.\n%1").arg(reason));
        return;
    }
    session_->showStartList();
}

void RaceCommands::switchRaceRun(int raceRun) {
    // In a race with one run, a request for run 2 fails here (2 <= 1) and changes nothing. The
    // marks are refreshed even so, because a click on a checkable item flips its mark by itself.
    if (session_ && raceRun <= session_->race().runCount)
        run_.switchRaceRun(raceRun);
    showRaceRun();
}

// The protocol is the record: its line comes first, so a file that takes no change
// loses nothing. The status proposed is for the number in the run entry.
void RaceCommands::StatusSetzen1Click() {
    if (!session_)
        return;
    // The dialog starts from the current number and race run, with Dns as the proposed status.
    const std::optional<StatusEntry> status =
        session_->askStatus(&window_, StatusEntry{.startNumber = run_.runNumber(),
                                                  .run = run_.raceRun(),
                                                  .status = RunStatus::Dns,
                                                  .reason = {}});
    if (status)
        setStatus(*status);
}

void RaceCommands::setStatus(const StatusEntry& status) {
    // Without a race not even the protocol line is written.
    if (!session_)
        return;
    protocol_.AddProtocolLine(
        ProtocolLines::StatusLine(status.startNumber, status.run, status.status, status.reason));
    // The backup is saved before the race file is tried, so the status is on its way to disk even
    // if that fails.
    protocol_.SaveBackupProtocol();
    runGuarded([&] { session_->setStatus(status); });
}

void RaceCommands::take(std::unique_ptr<RaceSession> session) {
    // The old start order must be gone before the assignment to session_ destroys the session it
    // refers to. The new one is built only afterwards, from the new session.
    run_.setStartOrder(nullptr);
    startOrder_.reset();
    session_ = std::move(session);
    startOrder_ = std::make_unique<SessionStartOrder>(*session_);
    run_.setStartOrder(startOrder_.get());
    session_->onStartListChanged([this] {
        // The same pointer is handed over again to tell the controller that the list behind it has
        // changed.
        run_.setStartOrder(startOrder_.get());
        emit raceChanged();
    });
    showRace();
    emit raceChanged();
}

void RaceCommands::showRace() {
    const bool open = session_ != nullptr;
    for (QAction* needsRace : {c_.RennenSchliessen1, c_.Renndaten1, c_.Startliste1,
                               c_.StartlisteImportieren1, c_.Durchgang1, c_.StatusSetzen1})
        needsRace->setEnabled(open);
    // The run count is read only with a race open; session_ is null otherwise.
    c_.Durchgang2->setEnabled(open && session_->race().runCount == 2);
    c_.bRennen->setToolTip(
        open ? QStringLiteral("Rennen: %1 (%2)")
                   .arg(session_->race().name, QDir::toNativeSeparators(session_->path()))
             : QStringLiteral("Rennen: Startliste, Durchgänge, Status"));
    showRaceRun();
}

void RaceCommands::showRaceRun() {
    // 0 matches neither item, so both marks are cleared when no race is open.
    const int raceRun = session_ ? run_.raceRun() : 0;
    c_.Durchgang1->setChecked(raceRun == 1);
    c_.Durchgang2->setChecked(raceRun == 2);
}
