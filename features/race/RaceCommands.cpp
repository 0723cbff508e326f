#include "features/race/RaceCommands.h"

#include "controls/ErrorReport.h"
#include "protocol/format/ProtocolLines.h"
#include "race/OpenRace.h"
#include "race/OutOfTheRace.h"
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

// The open race's start list as the run entry reads it: who is out of the race after an
// earlier run's DNS, DNF or DSQ does not start in a later one.
class SessionStartOrder final : public StartOrder {
public:
    explicit SessionStartOrder(const RaceSession& session) : session_(session) {}
    std::vector<int> startNumbers() const override {
        const std::set<int> out = StartNumbersOutOfTheRace(session_.timingRecord());
        std::vector<int> numbers;
        for (const Participant& participant : session_.startList())
            if (!out.contains(participant.startNumber))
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

RaceCommands::RaceCommands(QWidget& window, const RaceMenu& menu, OpenRace& race,
                           RunController& run, RunProtocol& protocol, QString documentsFolder,
                           QObject* parent)
    : QObject(parent), window_(window), m_(menu), race_(race), run_(run), protocol_(protocol),
      documentsFolder_(std::move(documentsFolder)) {
    connect(m_.newRace, &QAction::triggered, this, &RaceCommands::newRace);
    connect(m_.openRace, &QAction::triggered, this, &RaceCommands::chooseRace);
    connect(m_.closeRace, &QAction::triggered, this, &RaceCommands::closeRace);
    connect(m_.raceData, &QAction::triggered, this, &RaceCommands::editRaceData);
    connect(m_.startList, &QAction::triggered, this, &RaceCommands::showStartList);
    connect(m_.importStartList, &QAction::triggered, this, &RaceCommands::importStartList);
    connect(m_.firstRun, &QAction::triggered, this, [this] { switchRaceRun(1); });
    connect(m_.secondRun, &QAction::triggered, this, [this] { switchRaceRun(2); });
    connect(m_.setStatus, &QAction::triggered, this, &RaceCommands::askStatus);
    // The checked run follows the protocol, whoever wrote its line.
    connect(m_.menu, &QMenu::aboutToShow, this, &RaceCommands::showRaceRun);
    // A start list edited in its window reaches the run entry.
    connect(&race_, &OpenRace::changed, this, &RaceCommands::followRace);
}

RaceCommands::~RaceCommands() {
    run_.setStartOrder(nullptr);
}

RaceSession* RaceCommands::session() const {
    return race_.session();
}

bool RaceCommands::openRace(const QString& path) {
    bool opened = false;
    runGuarded([&] {
        take(OpenRaceSession(path));
        opened = true;
    });
    return opened;
}

void RaceCommands::newRace() {
    const std::optional<Race> race = AskNewRace(&window_);
    if (!race)
        return;
    QString path = QFileDialog::getSaveFileName(
        &window_, QStringLiteral("Neues Rennen speichern unter"),
        QDir(documentsFolder_).filePath(race->name + u'.' + RaceFileExtension()), fileFilter());
    if (path.isEmpty())
        return;
    if (!path.endsWith(u'.' + RaceFileExtension()))
        path += u'.' + RaceFileExtension();
    runGuarded([&] { take(CreateRaceSession(path, *race)); });
}

void RaceCommands::chooseRace() {
    const QString path = QFileDialog::getOpenFileName(&window_, QStringLiteral("Rennen öffnen"),
                                                      documentsFolder_, fileFilter());
    if (!path.isEmpty())
        openRace(path);
}

void RaceCommands::closeRace() {
    if (session())
        take(nullptr);
}

void RaceCommands::editRaceData() {
    if (!session())
        return;
    runGuarded([this] { session()->editRace(&window_); });
    showRace();
}

void RaceCommands::showStartList() {
    if (session())
        session()->showStartList();
}

// Headings that name neither the start number nor the name are mapped in a small dialog,
// and the rows that cannot be taken are listed before anything is: what the operator
// takes replaces the start list in one transaction, or the list stays as it was.
void RaceCommands::importStartList() {
    if (!session())
        return;
    std::optional<std::vector<Participant>> taken = AskForStartList(
        &window_, [this] { return ChooseStartListFile(&window_, documentsFolder_); });
    if (!taken)
        return;
    QString reason;
    if (!session()->replaceStartList(std::move(*taken), &reason)) {
        QMessageBox::warning(&window_, QStringLiteral("Startliste importieren"),
                             QStringLiteral("Die Startliste blieb, wie sie war.\n%1").arg(reason));
        return;
    }
    session()->showStartList();
}

void RaceCommands::switchRaceRun(int raceRun) {
    if (session() && raceRun <= session()->race().runCount)
        run_.switchRaceRun(raceRun);
    showRaceRun();
}

// The protocol is the record: its line comes first, so a file that takes no change
// loses nothing. The status proposed is for the number in the run entry.
void RaceCommands::askStatus() {
    if (!session())
        return;
    const std::optional<StatusEntry> status =
        session()->askStatus(&window_, StatusEntry{.startNumber = run_.runNumber(),
                                                   .run = run_.raceRun(),
                                                   .status = RunStatus::Dns,
                                                   .reason = {}});
    if (status)
        setStatus(*status);
}

void RaceCommands::setStatus(const StatusEntry& status) {
    if (!session())
        return;
    protocol_.AddProtocolLine(
        ProtocolLines::StatusLine(status.startNumber, status.run, status.status, status.reason));
    protocol_.SaveBackupProtocol();
    runGuarded([&] { session()->setStatus(status); });
}

void RaceCommands::take(std::unique_ptr<RaceSession> session) {
    run_.setStartOrder(nullptr);
    startOrder_.reset();
    if (session)
        startOrder_ = std::make_unique<SessionStartOrder>(*session);
    race_.take(std::move(session));
}

// The run entry takes the start list again at each change of it.
void RaceCommands::followRace() {
    run_.setStartOrder(startOrder_.get());
    showRace();
}

void RaceCommands::showRace() {
    const bool open = session() != nullptr;
    for (QAction* needsRace : {m_.closeRace, m_.raceData, m_.startList, m_.importStartList,
                               m_.firstRun, m_.setStatus, m_.liftStatus, m_.correctTime})
        needsRace->setEnabled(open);
    m_.secondRun->setEnabled(open && session()->race().runCount == 2);
    m_.button->setToolTip(
        open ? QStringLiteral("Rennen: %1 (%2)")
                   .arg(session()->race().name, QDir::toNativeSeparators(session()->path()))
             : QStringLiteral("Rennen: Startliste, Durchgänge, Status"));
    showRaceRun();
}

void RaceCommands::showRaceRun() {
    const int raceRun = session() ? run_.raceRun() : 0;
    m_.firstRun->setChecked(raceRun == 1);
    m_.secondRun->setChecked(raceRun == 2);
}
