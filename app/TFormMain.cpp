#include "app/TFormMain.h"

#include "app/KronaltApplication.h"
#include "app/MenuKeyPrecedence.h"
#include "app/SettingsCommand.h"
#include "app/TFDlgYesNo.h"
#include "app/WindowFrame.h"
#include "comms/DeadTimeLock.h"
#include "comms/LightBarrier.h"
#include "comms/PortOpening.h"
#include "comms/ProbePorts.h"
#include "comms/TComPort.h"
#include "controls/TBitBtnWithColor.h"
#include "controls/TLed.h"
#include "platform/ApplicationLocation.h"
#include "platform/Shell.h"
#include "platform/WallClock.h"
#include "protocol/ExcelExport.h"
#include "protocol/ProtocolFileCommands.h"
#include "protocol/ProtocolPane.h"
#include "protocol/WordExport.h"
#include "settings/SettingsStore.h"
#include "settings/TCfgDialog.h"
#include "settings/WindowPlacement.h"
#include "timing/DisplayLayout.h"
#include "timing/RunController.h"
#include "timing/RunRecovery.h"
#include "timing/TimeDisplay.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

TFormMain::TFormMain(const Platform& platform, QWidget* parent)
    : QMainWindow(parent),
      // The key path is fixed first: the run commands keep it for the window's life.
      SettingsKeyPath(::SettingsKeyPath(platform.location.baseName())), platform_(platform) {
    ui.setupUi(this);
    createTimers();
    protocol_ = std::make_unique<ProtocolPane>(
        *ui.Memo1,
        ProtocolCommandControls{ui.sbCLS, ui.sbSave, ui.Selectall1, ui.CopytoClipboard1,
                                ui.exportexcel1, ui.bExcel, ui.exporttoWord1, ui.bWord},
        platform_.location.dataFolder());
    connect(&protocol_->backupWriter(), &BackupWriter::failureChanged, this,
            &TFormMain::ShowBackupStatus);
    new MenuKeyPrecedence(this, ui.HideMenu1);
    run_ = new RunController(RunControls{ui.bSTART, ui.bLAP, ui.bSTOP, ui.bRESET, ui.mStart,
                                         ui.mLAP, ui.mStop, ui.mReset, ui.editStartN, ui.seStartN,
                                         ui.bCFG, ui.LedSignal, Clock, ui.sbRet},
                             *ui.PanelTimer, *protocol_, platform_.tickCounter, platform_.wallClock,
                             platform_.registry, SettingsKeyPath, settings, this);
    createLightBarrier();
    wireCommands();
    FormCreate();
    createSettingsDialog();
    FDlgYesNo = new TFDlgYesNo(this);
    createFileCommands();
    recovery_ = new RunRecovery(this, *run_, platform_.tickCounter, platform_.wallClock,
                                platform_.registry, SettingsKeyPath, settings);
}

TFormMain::~TFormMain() {
    FormDestroy();
}

void TFormMain::createTimers() {
    TimerDate = new QTimer(this);
    TimerDate->setInterval(5000);
    Clock = new QTimer(this);
    Clock->setInterval(10);
    Clock->setTimerType(Qt::PreciseTimer);
}

void TFormMain::createLightBarrier() {
    ComPort = new TComPort(platform_.serialPorts, platform_.tickCounter, this);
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
    deadTimeLock_ = new DeadTimeLock(ui.LedSignal, ui.LabelGesperrt, this);
    lightBarrier_ = new LightBarrier(
        LightBarrierControls{ui.LedModus, ui.LabelModus, ui.LabelMadus2, ui.LabelModeReason},
        *ComPort, *run_, *deadTimeLock_, settings, this);
}

void TFormMain::wireCommands() {
    connect(TimerDate, &QTimer::timeout, this, &TFormMain::TimerDateTimer);
    connect(ui.bHelp, &QPushButton::clicked, this, &TFormMain::bHelpClick);
    connect(ui.Hilfe1, &QAction::triggered, this, &TFormMain::bHelpClick);
    connect(ui.mHilfe, &QAction::triggered, this, &TFormMain::bHelpClick);
    connect(ui.bBeenden, &QPushButton::clicked, this, &TFormMain::bExitClick);
    connect(ui.Beenden1, &QAction::triggered, this, &TFormMain::bExitClick);
    connect(ui.bCFG, &QPushButton::clicked, this, &TFormMain::bCFGClick);
    connect(ui.EinstellunGen1, &QAction::triggered, this, &TFormMain::bCFGClick);
    connect(ui.sbRet, &QToolButton::clicked, this, &TFormMain::sbRetClick);
    connect(ui.Drucker1, &QAction::triggered, this, &TFormMain::sbRetClick);
    connect(ui.Auto1, &QAction::triggered, this, &TFormMain::Auto1Click);
    connect(ui.Hand1, &QAction::triggered, this, &TFormMain::Hand1Click);
    connect(ui.Modus1, &QAction::triggered, this, &TFormMain::LedModusClick);
    connect(ui.LedModus, &TLed::clicked, this, &TFormMain::LedModusClick);
    connect(ui.bExcel, &QToolButton::clicked, this, &TFormMain::exportexcel1Click);
    connect(ui.exportexcel1, &QAction::triggered, this, &TFormMain::exportexcel1Click);
    connect(ui.Memo1, &QWidget::customContextMenuRequested, this, [this](const QPoint& place) {
        ui.PopupMenuProtokol->popup(ui.Memo1->viewport()->mapToGlobal(place));
    });
}

// The file commands ask their questions with the shared confirmation dialog.
void TFormMain::createFileCommands() {
    wordExport_ = std::make_unique<WordExport>(
        platform_.automation, *protocol_, platform_.wallClock, *ui.exporttoWord1, WordTemplatePath);
    const AskYesNo ask = [this](const QString& question, QuestionFocus focus) {
        FDlgYesNo->Label1->setText(question);
        if (focus == QuestionFocus::No)
            FDlgYesNo->setFirstFocus(FDlgYesNo->CancelBtn);
        return FDlgYesNo->exec() == TFDlgYesNo::resultYes;
    };
    fileCommands_ = new ProtocolFileCommands(
        *this,
        ProtocolFileControls{ui.Memo1, ui.PopupMenuProtokol, ui.sbCLS, ui.sbLoad, ui.sbSave,
                             ui.bWord, ui.bDelete, ui.Selectall1, ui.mCut, ui.CopytoClipboard1,
                             ui.exporttoWord1},
        *protocol_, *wordExport_, platform_.wallClock, platform_.location.documentsFolder(), ask);
}

// Failures once the spreadsheet program is reached end the export with the standard
// error report; the cells written so far stay in the workbook.
void TFormMain::exportexcel1Click() {
    runGuarded([this] { ExportProtocolToExcel(protocol_->lines(), platform_.automation, this); });
}

void TFormMain::FormCreate() {
    WordTemplatePath = platform_.location.dataFile(QStringLiteral(".doc"));
    move(0, 0);
    LoadSettings(platform_.registry, SettingsKeyPath, settings);
    applyLoadedSettings();
    ui.sbLoad->setToolTip(QStringLiteral("Protokoll öffnen"));
    ui.bDelete->setToolTip(QStringLiteral("Datei löschen"));
    HelpFile = platform_.location.pathWithExtension(QStringLiteral(".hlp"));
    LayoutForResolution(*ui.PanelTimer, settings.Acc);
    AvailablePorts = ProbePorts(platform_.serialPorts);
    ApplyDisplayColors(*ui.PanelTimer,
                       {settings.WindowColor, settings.DigitColor, settings.DimDigitColor});
    ui.PanelTimer->ShowTime(1, 0);
    ui.PanelTimer->ShowTime(2, 0);
    TimerDateTimer();
    TimerDate->start();
    openLightBarrierPort();
    protocol_->LoadBackupProtocol();
    // A run can be resumed: the barrier must not start a new one meanwhile.
    if (ui.sbRet->isVisibleTo(this))
        lightBarrier_->ShowHandMode();
    protocol_->UpdateProtocolCommands();
}

// A port that does not open is not reported: the program starts in Hand mode, and
// the text beside the mode says why.
void TFormMain::openLightBarrierPort() {
    ComPort->setPort(settings.Port);
    if (ComPort->Port() == 0)
        return;
    if (const std::optional<SerialOpenFailure> failure =
            OpenExplained(*ComPort, platform_.serialPorts))
        lightBarrier_->showPortProblem(failure->shortText, failure->message);
    else
        lightBarrier_->ShowAutoMode();
}

// Built once, after the port probe: its port list offers what the probe found.
void TFormMain::createSettingsDialog() {
    CfgDialog = new TCfgDialog(AvailablePorts, platform_.serialPorts, platform_.shell, this);
    settingsCommand_ = std::make_unique<SettingsCommand>(
        *CfgDialog,
        SettingsCommandTargets{settings, *ui.PanelTimer, ui.PanelLeft, Clock, *run_, *deadTimeLock_,
                               *ComPort, *lightBarrier_, platform_.serialPorts});
}

void TFormMain::applyLoadedSettings() {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    const QRect placed = PlaceOnScreens(settings.window, screens);
    move(placed.topLeft());
    resize(ClientSizeForOuter(placed.size()));
    ui.PanelTimer->setPanelColor(settings.WindowColor);
    deadTimeLock_->setDeadTime(settings.deadTimeMs);
    ui.sbRet->setVisible(settings.stampTimeSet);
}

void TFormMain::FormDestroy() {
    settings.window = QRect(pos(), OuterSizeForClient(size()));
    settings.Port = ComPort->Port();
    // Each step runs even when the one before it failed: the protocol must reach
    // its backup file whatever happened to the settings.
    runGuarded([this] { SaveSettings(platform_.registry, SettingsKeyPath, settings); });
    runGuarded([this] { ComPort->Close(); });
    runGuarded([this] { protocol_->FinishBackup(); });
}

void TFormMain::ShowBackupStatus(const QString& failure) {
    ui.LabelBackupStatus->setText(failure);
    ui.LabelBackupStatus->setVisible(!failure.isEmpty());
}

void TFormMain::TimerDateTimer() {
    ui.PanelDate->setText(DatePanelText(platform_.wallClock.now()));
}

void TFormMain::bHelpClick() {
    platform_.help.showContents(HelpFile);
}

void TFormMain::bCFGClick() {
    runGuarded([this] { settingsCommand_->bCFGClick(); });
}

void TFormMain::sbRetClick() {
    recovery_->sbRetClick();
}

void TFormMain::Auto1Click() {
    lightBarrier_->Auto1Click();
}

void TFormMain::Hand1Click() {
    lightBarrier_->Hand1Click();
}

void TFormMain::LedModusClick() {
    lightBarrier_->LedModusClick();
}

void TFormMain::bExitClick() {
    close();
}

bool TFormMain::FormCloseQuery() {
    FDlgYesNo->Label1->setText(QStringLiteral("Beenden?"));
    if (!Clock->isActive() && ui.Memo1->document()->isEmpty())
        return true;
    return FDlgYesNo->exec() == TFDlgYesNo::resultYes;
}

void TFormMain::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}
