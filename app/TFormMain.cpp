#include "app/TFormMain.h"

#include "app/BrokerLink.h"
#include "app/DatePanel.h"
#include "app/KronaltApplication.h"
#include "app/MenuKeyPrecedence.h"
#include "app/PaneRunProtocol.h"
#include "app/QuitQuestion.h"
#include "app/RaceCommands.h"
#include "app/SettingsCommand.h"
#include "app/TFDlgYesNo.h"
#include "broker/BrokerModule.h"
#include "comms/DeadTimeLock.h"
#include "comms/LightBarrier.h"
#include "comms/ProbePorts.h"
#include "comms/TComPort.h"
#include "controls/PlaceBeside.h"
#include "controls/TBitBtnWithColor.h"
#include "controls/TLed.h"
#include "controls/WindowFrame.h"
#include "display/Scoreboard.h"
#include "display/ScoreboardWindow.h"
#include "display/ScreenChoice.h"
#include "live/LiveJson.h"
#include "platform/ApplicationLocation.h"
#include "platform/Errors.h"
#include "platform/HelpViewer.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/WallClock.h"
#include "protocol/ExcelExport.h"
#include "protocol/ProtocolBackup.h"
#include "protocol/ProtocolCommandState.h"
#include "protocol/ProtocolEditCommands.h"
#include "protocol/ProtocolFileCommands.h"
#include "protocol/ProtocolPane.h"
#include "protocol/WordExport.h"
#include "race/RaceFileSession.h"
#include "race/output/RaceResultsModule.h"
#include "race/output/RaceResultsView.h"
#include "race/ranking/RaceRankingOfProtocol.h"
#include "race/ranking/RaceStandings.h"
#include "results/ResultsWindow.h"
#include "settings/SettingsKeyWriter.h"
#include "settings/SettingsStore.h"
#include "settings/TCfgDialog.h"
#include "settings/WindowPlacement.h"
#include "timing/DisplayLayout.h"
#include "timing/RunController.h"
#include "timing/RunRecovery.h"
#include "timing/TimeDisplay.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>

namespace {

QTimer* makeTimer(QObject* owner, int interval, Qt::TimerType type = Qt::CoarseTimer) {
    auto* timer = new QTimer(owner);
    timer->setInterval(interval);
    timer->setTimerType(type);
    return timer;
}

} // namespace

TFormMain::TFormMain(const Platform& platform, QWidget* parent)
    : QMainWindow(parent), platform_(platform),
      SettingsKeyPath(::SettingsKeyPath(platform.location.baseName())),
      WordTemplatePath(platform.location.dataFile(QStringLiteral(".doc"))),
      helpFile_(platform.location.pathWithExtension(QStringLiteral(".hlp"))),
      TimerDate(makeTimer(this, 5000)), Clock(makeTimer(this, 10, Qt::PreciseTimer)),
      ComPort(new TComPort(platform.serialPorts, platform.tickCounter, this)),
      FDlgYesNo(new TFDlgYesNo(this)), protocol_(new ProtocolPane(*ui_.Memo1, this)),
      backup_(std::make_unique<ProtocolBackup>(*protocol_, platform.location.dataFolder())),
      runProtocol_(std::make_unique<PaneRunProtocol>(*protocol_, *backup_)),
      settingsKey_(std::make_unique<SettingsKeyWriter>(platform.registry, SettingsKeyPath)),
      protocolCommands_(new ProtocolCommandState(*protocol_,
                                                 ProtocolCommandControls{
                                                     .sbCLS = ui_.sbCLS,
                                                     .sbSave = ui_.sbSave,
                                                     .Selectall1 = ui_.Selectall1,
                                                     .CopytoClipboard1 = ui_.CopytoClipboard1,
                                                     .exportexcel1 = ui_.exportexcel1,
                                                     .bExcel = ui_.bExcel,
                                                     .exporttoWord1 = ui_.exporttoWord1,
                                                     .bWord = ui_.bWord,
                                                 },
                                                 this)),
      run_(new RunController(RunControls{.bSTART = ui_.bSTART,
                                         .bLAP = ui_.bLAP,
                                         .bSTOP = ui_.bSTOP,
                                         .bRESET = ui_.bRESET,
                                         .mStart = ui_.mStart,
                                         .mLAP = ui_.mLAP,
                                         .mStop = ui_.mStop,
                                         .mReset = ui_.mReset,
                                         .mAbort = ui_.mAbort,
                                         .editStartN = ui_.editStartN,
                                         .seStartN = ui_.seStartN,
                                         .LabelNameInProtocol = ui_.LabelNameInProtocol,
                                         .bCFG = ui_.bCFG,
                                         .LedSignal = ui_.LedSignal,
                                         .Clock = Clock,
                                         .sbRet = ui_.sbRet},
                             *ui_.PanelTimer, *runProtocol_, platform.tickCounter,
                             platform.wallClock, *settingsKey_, settings_, this)),
      recovery_(new RunRecovery(this, *run_, *runProtocol_, platform.tickCounter,
                                platform.wallClock, *settingsKey_, settings_)),
      deadTimeLock_(new DeadTimeLock(ui_.LedSignal, ui_.LabelGesperrt, this)),
      lightBarrier_(new LightBarrier(LightBarrierControls{.LedModus = ui_.LedModus,
                                                          .LabelModus = ui_.LabelModus,
                                                          .LabelMadus2 = ui_.LabelMadus2,
                                                          .LabelModeReason = ui_.LabelModeReason,
                                                          .NoteModus = ui_.NoteModus},
                                     *ComPort, *run_, *deadTimeLock_, settings_, this)) {
    connect(&backup_->writer(), &BackupWriter::failureChanged, this, &TFormMain::ShowBackupStatus);
    connect(settingsKey_.get(), &SettingsKeyWriter::failureChanged, this,
            &TFormMain::ShowSettingsStatus);
    new MenuKeyPrecedence(this, ui_.HideMenu1);
    configureComPort();
    wireCommands();
    FormCreate();
    createFileCommands();
    createRaceCommands();
}

TFormMain::~TFormMain() {
    FormDestroy();
}

// The light barrier's line: 9600 bit/s, 5 data bits, no parity, one stop bit, no
// handshake, DTR held on, DSR changes watched.
void TFormMain::configureComPort() {
    ComPort->setBaudRate(TBaudRate::br9600);
    ComPort->setDataBits(5);
    ComPort->setParity(TParity::prNone);
    ComPort->setStopBits(TStopBits::sbOneStopBit);
    ComPort->setFlowControl(TFlowControl::fcNone);
    ComPort->setEvents(TEvent::evDSR);
    ComPort->setEnableDTR(true);
    ComPort->setReadBufSize(64);
    ComPort->setWriteBufSize(64);
    ComPort->setPort(0);
}

void TFormMain::wireCommands() {
    connect(TimerDate, &QTimer::timeout, this, &TFormMain::TimerDateTimer);
    connect(ui_.bHelp, &QPushButton::clicked, this, &TFormMain::bHelpClick);
    connect(ui_.Hilfe1, &QAction::triggered, this, &TFormMain::bHelpClick);
    connect(ui_.mHilfe, &QAction::triggered, this, &TFormMain::bHelpClick);
    connect(ui_.bBeenden, &QPushButton::clicked, this, &TFormMain::bExitClick);
    connect(ui_.Beenden1, &QAction::triggered, this, &TFormMain::bExitClick);
    connect(ui_.bCFG, &QPushButton::clicked, this, &TFormMain::bCFGClick);
    connect(ui_.EinstellunGen1, &QAction::triggered, this, &TFormMain::bCFGClick);
    connect(ui_.sbRet, &QToolButton::clicked, this, &TFormMain::sbRetClick);
    connect(ui_.Drucker1, &QAction::triggered, this, &TFormMain::sbRetClick);
    connect(run_, &RunController::runStarted, ui_.LabelResumable, &QWidget::hide);
    connect(ui_.Auto1, &QAction::triggered, lightBarrier_, &LightBarrier::Auto1Click);
    connect(ui_.Hand1, &QAction::triggered, lightBarrier_, &LightBarrier::Hand1Click);
    connect(ui_.Modus1, &QAction::triggered, lightBarrier_, &LightBarrier::LedModusClick);
    connect(ui_.LedModus, &TLed::clicked, lightBarrier_, &LightBarrier::LedModusClick);
    connect(ui_.bExcel, &QToolButton::clicked, this, &TFormMain::exportexcel1Click);
    connect(ui_.exportexcel1, &QAction::triggered, this, &TFormMain::exportexcel1Click);
    connect(ui_.bWord, &QToolButton::clicked, this, &TFormMain::exporttoWord1Click);
    connect(ui_.exporttoWord1, &QAction::triggered, this, &TFormMain::exporttoWord1Click);
    connect(ui_.Ergebnisliste1, &QAction::triggered, this, &TFormMain::Ergebnisliste1Click);
    connect(ui_.Anzeigetafel1, &QAction::triggered, this, &TFormMain::Anzeigetafel1Click);
    connect(ui_.LiveSeite1, &QAction::triggered, this, &TFormMain::LiveSeite1Click);
    connect(ui_.Memo1, &QWidget::customContextMenuRequested, this, [this](const QPoint& place) {
        ui_.PopupMenuProtokol->popup(ui_.Memo1->viewport()->mapToGlobal(place));
    });
}

// The file commands ask their questions with the shared confirmation dialog.
void TFormMain::createFileCommands() {
    wordExport_ = std::make_unique<WordExport>(platform_.automation, platform_.wallClock,
                                               *ui_.exporttoWord1, WordTemplatePath);
    const AskYesNo ask = [this](const QString& question, QuestionFocus focus) {
        FDlgYesNo->Label1->setText(question);
        if (focus == QuestionFocus::No)
            FDlgYesNo->setFirstFocus(FDlgYesNo->CancelBtn);
        return FDlgYesNo->exec() == TFDlgYesNo::resultYes;
    };
    fileCommands_ =
        new ProtocolFileCommands(*this,
                                 ProtocolFileControls{
                                     .Memo1 = ui_.Memo1,
                                     .sbCLS = ui_.sbCLS,
                                     .sbLoad = ui_.sbLoad,
                                     .sbSave = ui_.sbSave,
                                     .bDelete = ui_.bDelete,
                                 },
                                 *protocol_, *backup_, *protocolCommands_, *wordExport_,
                                 platform_.wallClock, platform_.location.documentsFolder(), ask);
    connect(fileCommands_, &ProtocolFileCommands::protocolKeptAside, this,
            &TFormMain::ShowProtocolKept);
    editCommands_ = new ProtocolEditCommands(
        ProtocolEditControls{
            .Memo1 = ui_.Memo1,
            .PopupMenuProtokol = ui_.PopupMenuProtokol,
            .Selectall1 = ui_.Selectall1,
            .mCut = ui_.mCut,
            .CopytoClipboard1 = ui_.CopytoClipboard1,
        },
        *protocolCommands_, this);
}

void TFormMain::createRaceCommands() {
    raceCommands_ = std::make_unique<RaceCommands>(
        *this,
        RaceControls{.bRennen = ui_.bRennen,
                     .NeuesRennen1 = ui_.NeuesRennen1,
                     .RennenOeffnen1 = ui_.RennenOeffnen1,
                     .RennenSchliessen1 = ui_.RennenSchliessen1,
                     .Renndaten1 = ui_.Renndaten1,
                     .Startliste1 = ui_.Startliste1,
                     .StartlisteImportieren1 = ui_.StartlisteImportieren1,
                     .Durchgang1 = ui_.Durchgang1,
                     .Durchgang2 = ui_.Durchgang2,
                     .StatusSetzen1 = ui_.StatusSetzen1},
        *run_, *runProtocol_, platform_.location.documentsFolder());
    connect(raceCommands_.get(), &RaceCommands::raceChanged, this, &TFormMain::followRace);
}

// The categories follow the start list at once; the places are ranked on a worker.
void TFormMain::followRace() {
    const RaceSession* const open = raceCommands_->session();
    if (open == nullptr)
        closeRaceResults();
    if (!raceStandings_) {
        if (open == nullptr)
            return;
        raceStandings_ = new RaceStandings(
            [this]() -> std::function<CategoryPlaces()> {
                const RaceSession* race = raceCommands_->session();
                if (race == nullptr)
                    return [] { return CategoryPlaces(); };
                return CategoryPlacesJob(race->race(), race->startList(), protocol_->snapshot());
            },
            this);
        connect(ui_.Memo1->document(), &QTextDocument::contentsChanged, raceStandings_,
                &RaceStandings::protocolChanged);
        connect(raceStandings_, &RaceStandings::placesChanged, this, &TFormMain::showRacePlaces);
        connect(raceStandings_, &RaceStandings::categoriesChanged, this,
                &TFormMain::showRaceCategories);
        showRacePlaces(); // a board opened before the first race follows its places
    }
    if (open != nullptr)
        raceStandings_->setRace(open->startList());
    else
        raceStandings_->clearRace();
}

// Ranked only while the board is there to show the places.
void TFormMain::showRacePlaces() {
    if (!raceStandings_ || !scoreboard_)
        return;
    raceStandings_->setFollowing(true);
    scoreboard_->setCategoryRank(raceStandings_->placeOf());
}

// The live page and the broker's subscribers see the results by the same categories.
void TFormMain::showRaceCategories() {
    if (!raceStandings_)
        return;
    if (livePage_)
        livePage_->setCategoryOf(raceStandings_->categoryOf());
    if (brokerLink_)
        brokerLink_->setCategoryOf(raceStandings_->categoryOf());
}

// Failures once the spreadsheet program is reached end the export with the standard
// error report; the cells written so far stay in the workbook.
void TFormMain::exportexcel1Click() {
    runGuarded([this] { ExportProtocolToExcel(protocol_->lines(), platform_.automation, this); });
}

// A document that was not saved goes to the standard error report, as a text file
// would.
void TFormMain::exporttoWord1Click() {
    runGuarded([this] { wordExport_->bWordClick(protocol_->lines()); });
}

// Built at its first opening; from then on it follows every change of the protocol.
// With a race open, the results are the race's, by category.
void TFormMain::Ergebnisliste1Click() {
    if (const RaceSession* race = raceCommands_->session()) {
        showRaceResults(*race);
        return;
    }
    if (!resultsWindow_) {
        resultsWindow_ = std::make_unique<ResultsWindow>([this] { return protocol_->snapshot(); },
                                                         platform_.wallClock,
                                                         platform_.location.documentsFolder());
        connect(ui_.Memo1->document(), &QTextDocument::contentsChanged, &resultsWindow_->model(),
                &ResultsListModel::protocolChanged);
        showSettingsInResults();
        // The list may stay in front during a race: START, SPLIT and STOPP keep their
        // keys there. RESET's Delete stays with the heading field it would edit.
        resultsWindow_->addActions({ui_.mStart, ui_.mLAP, ui_.mStop});
        resultsWindow_->placeBeside(*this);
    }
    resultsWindow_->showInFront();
}

// Built at its first opening; the screen is asked for at each opening while it is
// hidden, offering the one picked last.
void TFormMain::Anzeigetafel1Click() {
    QScreen* screen = nullptr;
    if (!scoreboard_ || !scoreboard_->window().isVisible()) {
        screen = ChooseScreen(this, scoreboardScreen_);
        if (screen == nullptr)
            return;
        scoreboardScreen_ = screen->name();
    }
    if (!scoreboard_) {
        scoreboard_ = std::make_unique<Scoreboard>(
            *ui_.PanelTimer, *run_, [this] { return protocol_->lines(); }, settings_);
        connect(ui_.Memo1->document(), &QTextDocument::contentsChanged, scoreboard_.get(),
                &Scoreboard::protocolChanged);
        // The board may be in front on the operator's screen: the run keys work there.
        scoreboard_->window().addActions({ui_.mStart, ui_.mLAP, ui_.mStop});
        showRacePlaces();
    }
    scoreboard_->showOn(screen);
}

// One window per race file: opening another race makes a new one. The ranking takes
// the race, its start list and the protocol as they are at each change.
void TFormMain::showRaceResults(const RaceSession& race) {
    if (!raceResults_ || raceResultsPath_ != race.path()) {
        auto created = RaceResultsModule::Create(
            platform_.modules,
            [this]() -> std::function<RaceRanking()> {
                const RaceSession* open = raceCommands_->session();
                if (open == nullptr)
                    return [] { return RaceRanking{}; };
                return RaceRankingJob(open->race(), open->startList(), protocol_->snapshot());
            },
            platform_.location.documentsFolder());
        if (!created) {
            QMessageBox::warning(this, QApplication::applicationDisplayName(),
                                 QStringLiteral("Die Ergebnisse des Rennens lassen sich nicht "
                                                "zeigen: %1")
                                     .arg(created.why()));
            return;
        }
        raceResults_ = std::move(*created);
        raceResultsPath_ = race.path();
        RaceResultsView* const view = raceResults_.get();
        connect(ui_.Memo1->document(), &QTextDocument::contentsChanged, view->widget(),
                [view] { view->protocolChanged(); });
        view->widget()->addActions({ui_.mStart, ui_.mLAP, ui_.mStop});
    }
    raceResults_->showInFront();
}

// The race results window belongs to its race file, as a document's view does: it goes
// with the race. Without a race Ctrl+E shows the plain results list, a window of its own.
void TFormMain::closeRaceResults() {
    raceResults_.reset();
    raceResultsPath_.clear();
}

// The list notes the split limit; every run keeps the digits it was timed with.
void TFormMain::showSettingsInResults() {
    if (resultsWindow_)
        resultsWindow_->model().setSplitLimit(settings_.SplitLimit);
    if (scoreboard_)
        scoreboard_->showSettings(settings_);
}

// A sound system that cannot play is told once, on the terminal: a box during a run
// would cost the operator more than the missing tone.
void TFormMain::enableTones(CommandTones::OutputFactory createOutput) {
    auto* tones = new CommandTones(
        settings_, std::move(createOutput),
        [](const QString& problem) { qWarning("%s", qUtf8Printable(problem)); }, this);
    connect(run_, &RunController::commandGiven, tones, &CommandTones::commandGiven);
}

void TFormMain::enableLivePage(LivePublication::ServerFactory createServer) {
    livePage_ = new LivePublication(run_->model(), *protocol_, settings_, platform_.tickCounter,
                                    std::move(createServer), this);
    runProtocol_->setLineObserver([this](const QString& line) { livePage_->lineWritten(line); });
    connect(ui_.Memo1->document(), &QTextDocument::contentsChanged, livePage_,
            &LivePublication::changed);
    connect(run_, &RunController::commandGiven, livePage_, &LivePublication::changed);
    showRaceCategories();
    followLivePage();
}

// A port that cannot be listened on is told in a box that waits for nobody; a page
// switched on or moved shows its address and QR code for the spectators.
void TFormMain::followLivePage() {
    if (!livePage_)
        return;
    const LivePageFollowed followed = livePage_->follow(settings_);
    ui_.LiveSeite1->setEnabled(livePage_->isRunning());
    if (!followed.problem.isEmpty()) {
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Live-Seite"),
                                    followed.problem, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
    } else if (followed.changed) {
        LiveSeite1Click();
    }
}

// The window may come up during a run: START, SPLIT and STOPP keep their keys there.
void TFormMain::LiveSeite1Click() {
    if (!livePage_)
        return;
    if (QWidget* window = livePage_->showAddress(this))
        window->addActions({ui_.mStart, ui_.mLAP, ui_.mStop});
}

void TFormMain::FormCreate() {
    move(0, 0);
    // A key file that cannot be read or written is told in the status line.
    if (const QString problem = LoadSettings(platform_.registry, SettingsKeyPath, settings_);
        !problem.isEmpty())
        settingsKey_->reportProblem(problem);
    applyLoadedSettings();
    ui_.sbLoad->setToolTip(QStringLiteral("Protokoll öffnen"));
    ui_.bDelete->setToolTip(QStringLiteral("Datei löschen"));
    LayoutForResolution(*ui_.PanelTimer, settings_.Acc);
    AvailablePorts = ProbePorts(platform_.serialPorts);
    ApplyDisplayColors(*ui_.PanelTimer, DisplayColorsOf(settings_));
    ui_.PanelTimer->ShowTime(1, 0);
    ui_.PanelTimer->ShowTime(2, 0);
    TimerDateTimer();
    TimerDate->start();
    openLightBarrierPort();
    backup_->LoadBackupProtocol();
    // A run can be resumed: the barrier must not start a new one meanwhile, and the
    // operator is told which run it is until it is resumed or a new one starts.
    if (settings_.stampTimeSet) {
        lightBarrier_->ShowHandMode();
        ui_.LabelResumable->setText(recovery_->resumableRunNotice());
        ui_.LabelResumable->setVisible(true);
    }
    run_->continueNumbering(settings_.stampTimeSet);
    protocolCommands_->update();
    startBrokerPublication();
}

// Nothing of the broker's client exists, nor is its library touched, until the
// settings name a broker.
void TFormMain::startBrokerPublication() {
    if (settings_.MqttBroker.trimmed().isEmpty())
        return;
    const auto lineMessage = [](qint64 seq, const QString& line) {
        return ProtocolLineMessage(static_cast<LiveSequence>(seq), line);
    };
    brokerLink_ = std::make_unique<BrokerLink>(
        [&modules = platform_.modules](const BrokerPublicationSetup& setup) {
            return BrokerModule::LoadPublication(modules, setup);
        },
        BrokerPublicationSetup{.address = settings_.MqttBroker,
                               .caFile = settings_.MqttCaFile,
                               .outboxFolder = platform_.location.dataFolder(),
                               .lineMessage = lineMessage,
                               .secrets = nullptr,
                               .statusChanged = {}},
        run_->model(), platform_.tickCounter, settings_, [this] { return protocol_->lines(); },
        *ui_.LabelBroker);
    runProtocol_->setLineListener(
        [link = brokerLink_.get()](const QString& line) { link->lineWritten(line); });
    connect(ui_.Memo1->document(), &QTextDocument::contentsChanged, brokerLink_.get(),
            &BrokerLink::protocolChanged);
    showRaceCategories();
}

// A port that does not open is not reported: the program starts in Hand mode, the
// text beside the mode says why, and an adapter not yet plugged in is waited for.
void TFormMain::openLightBarrierPort() {
    ComPort->setPort(settings_.Port);
    if (ComPort->Port() != 0)
        lightBarrier_->connectPort(platform_.serialPorts);
}

// Built at its first opening, after the port probe at start: its port list offers what
// the probe found. Start-up need not wait for a dialog most races never open.
SettingsCommand& TFormMain::settingsCommand() {
    if (settingsCommand_)
        return *settingsCommand_;
    CfgDialog = new TCfgDialog(AvailablePorts, platform_.serialPorts, platform_.shell, this);
    settingsCommand_ = std::make_unique<SettingsCommand>(
        *CfgDialog, SettingsCommandTargets{.settings = settings_,
                                           .PanelTimer = *ui_.PanelTimer,
                                           .PanelLeft = ui_.PanelLeft,
                                           .Clock = Clock,
                                           .run = *run_,
                                           .deadTimeLock = *deadTimeLock_,
                                           .ComPort = *ComPort,
                                           .lightBarrier = *lightBarrier_,
                                           .serialPorts = platform_.serialPorts});
    return *settingsCommand_;
}

TCfgDialog& TFormMain::cfgDialog() {
    settingsCommand();
    return *CfgDialog;
}

void TFormMain::applyLoadedSettings() {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    const QRect placed = PlaceOnScreens(settings_.window, screens);
    move(placed.topLeft());
    resize(ClientSizeForOuter(placed.size()));
    ui_.PanelTimer->setPanelColor(settings_.WindowColor);
    deadTimeLock_->setDeadTime(settings_.deadTimeMs);
    ui_.sbRet->setVisible(settings_.stampTimeSet);
}

void TFormMain::applySettings(const Settings& changed) {
    settings_ = changed;
    deadTimeLock_->setDeadTime(settings_.deadTimeMs);
    showSettingsInResults();
    followLivePage();
}

void TFormMain::FormDestroy() {
    settings_.window = QRect(pos(), OuterSizeForClient(size()));
    settings_.Port = ComPort->Port();
    // Each step runs even when the one before it failed: the protocol must reach
    // its backup file whatever happened to the settings.
    // The last settings, and a stamp still on its way, reach the disk before the end.
    runGuarded([this] {
        settingsKey_->saveSettings(settings_);
        if (const QString failure = settingsKey_->finish(); !failure.isEmpty())
            throw ERegistryError(failure.toLocal8Bit().toStdString(), failure);
    });
    runGuarded([this] { ComPort->Close(); });
    runGuarded([this] {
        try {
            backup_->FinishBackup();
        } catch (const EFileError&) {
            // The operator was asked with the failure named and chose to end: a box
            // after the window has gone would tell nothing new.
            if (!backupFailureAccepted_)
                throw;
        }
    });
    // Whatever the broker has not acknowledged waits on disk for the next start.
    runProtocol_->setLineListener({});
    brokerLink_.reset();
}

void TFormMain::ShowBackupStatus(const QString& failure) {
    fileStatus_.setBackupFailure(failure);
    showFileStatus();
}

void TFormMain::ShowSettingsStatus(const QString& failure) {
    fileStatus_.setSettingsFailure(failure);
    showFileStatus();
}

void TFormMain::showFileStatus() {
    const QString text = fileStatus_.text();
    ui_.LabelBackupStatus->setText(text);
    ui_.LabelBackupStatus->setVisible(!text.isEmpty());
}

void TFormMain::ShowProtocolKept(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    ui_.LabelProtocolKept->setText(QStringLiteral("Bisheriges Protokoll aufbewahrt: ") + shown);
    ui_.LabelProtocolKept->setToolTip(shown);
    ui_.LabelProtocolKept->setVisible(true);
}

void TFormMain::TimerDateTimer() {
    ui_.PanelDate->setText(DatePanelText(platform_.wallClock.now()));
}

// The help opens beside the window, like the results list: the running time stays
// in sight while the operator reads.
void TFormMain::bHelpClick() {
    platform_.help.showContents(
        helpFile_, [this](QSize wanted, QSize least) { return PlaceBeside(*this, wanted, least); });
}

void TFormMain::bCFGClick() {
    runGuarded([this] { settingsCommand().bCFGClick(); });
    showSettingsInResults();
    followLivePage();
}

void TFormMain::sbRetClick() {
    recovery_->sbRetClick();
}

void TFormMain::bExitClick() {
    close();
}

bool TFormMain::FormCloseQuery() {
    return askToQuit(quitQuestion());
}

QuitQuestion TFormMain::quitQuestion() const {
    const bool running = run_->model().state() == RunState::Running;
    return QuitQuestionFor(running ? std::optional<int>(run_->runNumber()) : std::nullopt,
                           !backup_->writer().failure().isEmpty(), protocol_->isEmpty());
}

bool TFormMain::askToQuit(const QuitQuestion& question) {
    FDlgYesNo->Label1->setText(question.text);
    if (!question.ask)
        return true;
    if (question.focusOnNo)
        FDlgYesNo->setFirstFocus(FDlgYesNo->CancelBtn);
    return FDlgYesNo->exec() == TFDlgYesNo::resultYes;
}

// The protocol is written while the window can still save it elsewhere. A failure the
// operator did not accept in the question keeps the window open, with the reason.
bool TFormMain::protocolSecuredForQuit(bool failureAccepted) {
    if (protocol_->isEmpty())
        return true;
    backup_->SaveBackupProtocol();
    backup_->WaitForBackup();
    const QString failure = backup_->writer().failure();
    if (failure.isEmpty() || failureAccepted)
        return true;
    KronaltApplication::reportError(
        QStringLiteral("Das Protokoll konnte nicht gesichert werden. Kronalt bleibt offen: "
                       "speichern Sie das Protokoll mit „Protokoll speichern unter“ an einem "
                       "anderen Ort.\n\n") +
        failure);
    return false;
}

void TFormMain::closeEvent(QCloseEvent* event) {
    const QuitQuestion question = quitQuestion();
    if (!askToQuit(question) || !protocolSecuredForQuit(question.namesBackupFailure)) {
        event->ignore();
        return;
    }
    backupFailureAccepted_ = question.namesBackupFailure;
    event->accept();
    // Every window of the program goes with the main window (the results, the board, the
    // live page's address, the start list, the help): one left open would keep the
    // program, and the live page's server, running without the window that ends it.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            window->close();
}
