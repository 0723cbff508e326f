#include "app/TFormMain.h"

#include "app/DatePanel.h"
#include "app/FeatureList.h"
#include "app/KronaltApplication.h"
#include "app/MainWindowControls.h"
#include "app/MenuKeyPrecedence.h"
#include "app/PaneRunProtocol.h"
#include "app/QuitQuestion.h"
#include "app/SettingsCommand.h"
#include "app/StatusLines.h"
#include "app/TFDlgYesNo.h"
#include "comms/DeadTimeLock.h"
#include "comms/LightBarrier.h"
#include "comms/ProbePorts.h"
#include "comms/TComPort.h"
#include "controls/PlaceBeside.h"
#include "controls/TBitBtnWithColor.h"
#include "controls/TLed.h"
#include "controls/WindowFrame.h"
#include "feature/FeatureContext.h"
#include "platform/ApplicationLocation.h"
#include "platform/Errors.h"
#include "platform/HelpViewer.h"
#include "platform/Registry.h"
#include "platform/WallClock.h"
#include "protocol/ProtocolBackup.h"
#include "protocol/ProtocolCommandState.h"
#include "protocol/ProtocolEditCommands.h"
#include "protocol/ProtocolFeed.h"
#include "protocol/ProtocolFileCommands.h"
#include "protocol/ProtocolPane.h"
#include "protocol/WordExport.h"
#include "race/OpenRace.h"
#include "settings/SettingsGroup.h"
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
#include <QGuiApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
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
      feed_(new ProtocolFeed(*protocol_, this)),
      backup_(std::make_unique<ProtocolBackup>(*protocol_, platform.location.dataFolder())),
      runProtocol_(std::make_unique<PaneRunProtocol>(*protocol_, *backup_, *feed_)),
      settingsKey_(std::make_unique<SettingsKeyWriter>(platform.registry, SettingsKeyPath)),
      statusLines_(new StatusLines(*ui_.LabelBackupStatus, *ui_.LabelProtocolKept, this)),
      protocolCommands_(new ProtocolCommandState(*protocol_, ProtocolCommandControlsOf(ui_), this)),
      run_(new RunController(RunControlsOf(ui_, Clock), *ui_.PanelTimer, *runProtocol_,
                             platform.tickCounter, platform.wallClock, *settingsKey_,
                             settings_.current(), this)),
      recovery_(new RunRecovery(this, *run_, *runProtocol_, platform.tickCounter,
                                platform.wallClock, *settingsKey_, settings_.current())),
      deadTimeLock_(new DeadTimeLock(ui_.LedSignal, ui_.LabelGesperrt, this)),
      lightBarrier_(new LightBarrier(LightBarrierControlsOf(ui_), *ComPort, *run_, *deadTimeLock_,
                                     settings_.current(), this)),
      race_(new OpenRace(
          RaceProtocolPane{.lines = [pane = protocol_] { return pane->lines(); },
                           .restore =
                               [protocol = runProtocol_.get()](const QStringList& lines) {
                                   protocol->RestoreLines(lines);
                               }},
          this)),
      featureControls_(std::make_unique<FeatureControls>(
          *this, *ui_.PopupMenuProtokol, *ui_.HideMenu1, *ui_.Panel1, *ui_.ProtocolStatusLines,
          QList<QAction*>{ui_.mStart, ui_.mLAP, ui_.mStop}, *ui_.mAbort)),
      featureContext_(std::make_unique<FeatureContext>(FeatureContext{.window = *this,
                                                                      .platform = platform_,
                                                                      .feed = *feed_,
                                                                      .pane = *protocol_,
                                                                      .protocol = *runProtocol_,
                                                                      .run = *run_,
                                                                      .settings = settings_,
                                                                      .display = *ui_.PanelTimer,
                                                                      .controls = *featureControls_,
                                                                      .race = *race_})) {
    connect(&backup_->writer(), &BackupWriter::failureChanged, statusLines_,
            &StatusLines::ShowBackupStatus);
    connect(settingsKey_.get(), &SettingsKeyWriter::failureChanged, statusLines_,
            &StatusLines::ShowSettingsStatus);
    connect(&settings_, &ObservableSettings::changed, deadTimeLock_,
            [lock = deadTimeLock_](const Settings&, const Settings& now) {
                lock->setDeadTime(now.deadTimeMs);
            });
    new MenuKeyPrecedence(this, ui_.HideMenu1);
    ConfigureLightBarrierLine(*ComPort);
    wireCommands();
    FormCreate();
    createFileCommands();
    createFeatures();
}

TFormMain::~TFormMain() {
    FormDestroy();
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
    connect(ui_.Memo1, &QWidget::customContextMenuRequested, this, [this](const QPoint& place) {
        featureControls_->setProtocolMenuLine(ui_.Memo1->cursorForPosition(place).blockNumber());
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
    fileCommands_ = new ProtocolFileCommands(
        *this, ProtocolFileControlsOf(ui_), *protocol_, *backup_, *protocolCommands_, *wordExport_,
        platform_.wallClock, platform_.location.documentsFolder(), ask);
    connect(fileCommands_, &ProtocolFileCommands::protocolKeptAside, statusLines_,
            &StatusLines::ShowProtocolKept);
    editCommands_ = new ProtocolEditCommands(ProtocolEditControlsOf(ui_), *protocolCommands_, this);
}

void TFormMain::FormCreate() {
    move(0, 0);
    // A key file that cannot be read or written is told in the status line.
    Settings loaded;
    if (const QString problem = LoadSettings(platform_.registry, SettingsKeyPath, loaded);
        !problem.isEmpty())
        settingsKey_->reportProblem(problem);
    settings_.set(loaded);
    applyLoadedSettings();
    ui_.sbLoad->setToolTip(QStringLiteral("Protokoll öffnen"));
    ui_.bDelete->setToolTip(QStringLiteral("Datei löschen"));
    LayoutForResolution(*ui_.PanelTimer, settings().Acc);
    AvailablePorts = ProbePorts(platform_.serialPorts);
    ApplyDisplayColors(*ui_.PanelTimer, DisplayColorsOf(settings()));
    ui_.PanelTimer->ShowTime(1, 0);
    ui_.PanelTimer->ShowTime(2, 0);
    TimerDateTimer();
    TimerDate->start();
    openLightBarrierPort();
    backup_->LoadBackupProtocol();
    // A run can be resumed: the barrier must not start a new one meanwhile, and the
    // operator is told which run it is until it is resumed or a new one starts.
    if (settings().stampTimeSet) {
        lightBarrier_->ShowHandMode();
        ui_.LabelResumable->setText(recovery_->resumableRunNotice());
        ui_.LabelResumable->setVisible(true);
    }
    run_->continueNumbering(settings().stampTimeSet);
    protocolCommands_->update();
}

// After start-up, so that each feature starts from the loaded settings and protocol.
void TFormMain::createFeatures() {
    features_ = CreateFeatures(*featureContext_, ExportControlsOf(ui_), WordTemplatePath);
    for (const std::unique_ptr<Feature>& feature : features_)
        feature->start();
}

// A port that does not open is not reported: the program starts in Hand mode, the
// text beside the mode says why, and an adapter not yet plugged in is waited for.
void TFormMain::openLightBarrierPort() {
    ComPort->setPort(settings().Port);
    if (ComPort->Port() != 0)
        lightBarrier_->connectPort(platform_.serialPorts);
}

// Built at its first opening, after the port probe at start: its port list offers what
// the probe found. Start-up need not wait for a dialog most races never open.
SettingsCommand& TFormMain::settingsCommand() {
    if (settingsCommand_)
        return *settingsCommand_;
    CfgDialog = new TCfgDialog(AvailablePorts, platform_.serialPorts, platform_.shell, this);
    for (const std::unique_ptr<Feature>& feature : features_)
        if (std::unique_ptr<SettingsGroup> group = feature->createSettingsGroup(*CfgDialog))
            CfgDialog->addGroup(std::move(group));
    settingsCommand_ = std::make_unique<SettingsCommand>(
        *CfgDialog, SettingsCommandTargets{.settings = settings_,
                                           .PanelTimer = *ui_.PanelTimer,
                                           .PanelLeft = ui_.PanelLeft,
                                           .Clock = Clock,
                                           .run = *run_,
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
    const Settings& loaded = settings();
    const QRect placed = PlaceOnScreens(loaded.window, screens);
    move(placed.topLeft());
    resize(ClientSizeForOuter(placed.size()));
    ui_.PanelTimer->setPanelColor(loaded.WindowColor);
    deadTimeLock_->setDeadTime(loaded.deadTimeMs);
    ui_.sbRet->setVisible(loaded.stampTimeSet);
}

void TFormMain::applySettings(const Settings& changed) {
    settings_.set(changed);
}

void TFormMain::FormDestroy() {
    for (const std::unique_ptr<Feature>& feature : features_)
        runGuarded([&feature] { feature->finish(); });
    Settings last = settings();
    last.window = QRect(pos(), OuterSizeForClient(size()));
    last.Port = ComPort->Port();
    // Each step runs even when the one before it failed: the protocol must reach
    // its backup file whatever happened to the settings.
    // The last settings, and a stamp still on its way, reach the disk before the end.
    runGuarded([this, &last] {
        settingsKey_->saveSettings(last);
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
