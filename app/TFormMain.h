#pragma once

#include "app/FileStatus.h"
#include "app/LivePublication.h"
#include "app/MainWindowUi.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "sound/CommandTones.h"

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <memory>

class BrokerLink;
class DeadTimeLock;
class LightBarrier;
class PaneRunProtocol;
class ProtocolBackup;
class ProtocolCommandState;
class ProtocolEditCommands;
class ProtocolFileCommands;
class ProtocolPane;
class QTimer;
class RunController;
class ResultsWindow;
class RunRecovery;
class RaceStandings;
class Scoreboard;
class SettingsCommand;
struct QuitQuestion;
class SettingsKeyWriter;
class TCfgDialog;
class TComPort;
class TFDlgYesNo;
class WordExport;
class RaceCommands;
class RaceResultsView;
class RaceSession;

// The main window: owns every control, timer and dialog, wires them to the
// subsystems' handlers, and runs start-up and shutdown in their fixed order.
//
// What it owns stays private. Tests and the other windows reach the controls the
// way a user does (ui() gives the widgets to press, not the members to replace)
// and the subsystems through their own classes.
class TFormMain final : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(const Platform& platform, QWidget* parent = nullptr);
    ~TFormMain() override;

    const MainWindowUi& ui() const { return ui_; }
    ProtocolPane& protocol() { return *protocol_; }
    ProtocolBackup& backup() { return *backup_; }
    ProtocolCommandState& protocolCommands() { return *protocolCommands_; }
    RunController& run() { return *run_; }
    RunRecovery& recovery() { return *recovery_; }
    LightBarrier& lightBarrier() { return *lightBarrier_; }
    DeadTimeLock& deadTimeLock() { return *deadTimeLock_; }
    TComPort& comPort() { return *ComPort; }
    TCfgDialog& cfgDialog();
    // The one writer of the settings key: the start stamp, the settings at shutdown.
    SettingsKeyWriter& settingsKey() { return *settingsKey_; }
    // Redraws the running time every 10 ms while a run is going.
    const QTimer& clock() const { return *Clock; }

    const Settings& settings() const { return settings_; }
    // Takes settings changed elsewhere into force: the run commands and the barrier
    // read them at their next command, the dead time applies from the next lock.
    void applySettings(const Settings& changed);
    // The Word starting document the export begins from.
    const QString& wordTemplatePath() const { return WordTemplatePath; }
    // Which of COM1 to COM16 were present at start-up.
    std::uint32_t availablePorts() const { return AvailablePorts; }

    void bExitClick();
    void bHelpClick();
    void bCFGClick();
    void sbRetClick();
    void exportexcel1Click();
    void exporttoWord1Click();
    // Opens the results list, or brings it to the front.
    void Ergebnisliste1Click();
    // The race menu's commands; the race itself exists only once one is opened.
    RaceCommands& raceCommands() { return *raceCommands_; }
    // Nothing until the results list was first opened.
    ResultsWindow* resultsWindow() const { return resultsWindow_.get(); }
    // Nothing while no race's results were shown since the race was opened.
    RaceResultsView* raceResults() const { return raceResults_.get(); }
    // Opens the audience display on the screen the operator picks, or brings it to
    // the front.
    void Anzeigetafel1Click();
    // Nothing until the audience display was first opened.
    Scoreboard* scoreboard() const { return scoreboard_.get(); }
    // Tones on START, SPLIT and STOPP while "Sound" is on, played where createOutput
    // says; the output is made when the first tone is due. Without this call, none.
    void enableTones(CommandTones::OutputFactory createOutput);
    // Nothing while the settings name no broker.
    BrokerLink* brokerLink() const { return brokerLink_.get(); }
    // The live results page, served where createServer says once its port is set; the
    // server is made when the page is first switched on. Without this call, none.
    void enableLivePage(LivePublication::ServerFactory createServer);
    // Nothing unless enableLivePage was called.
    LivePublication* livePage() const { return livePage_; }
    // Shows the live page's address and QR code again, in front; nothing while the page
    // is not served.
    void LiveSeite1Click();
    void TimerDateTimer();
    // Whether the window may close now; asks "Beenden?" when there is anything to lose,
    // naming a running run and a backup that failed, with "Nein" first.
    bool FormCloseQuery();
    // The red line below the protocol, hidden when empty: the backup's last failure
    // and the settings key's, each on a line of its own.
    void ShowBackupStatus(const QString& failure);
    // The line below the protocol that tells where a replaced protocol was kept.
    void ShowProtocolKept(const QString& path);
    void ShowSettingsStatus(const QString& failure);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void configureComPort();
    void openLightBarrierPort();
    SettingsCommand& settingsCommand();
    void wireCommands();
    void applyLoadedSettings();
    void createFileCommands();
    void createRaceCommands();
    void showRaceResults(const RaceSession& race);
    void closeRaceResults();
    void followRace();
    void showRacePlaces();
    void showRaceCategories();
    void showSettingsInResults();
    void startBrokerPublication();
    void followLivePage();
    QuitQuestion quitQuestion() const;
    bool askToQuit(const QuitQuestion& question);
    bool protocolSecuredForQuit(bool failureAccepted);
    void showFileStatus();

    const Platform platform_;
    // Fixed first: the run commands keep it for the window's life.
    const QString SettingsKeyPath;
    const QString WordTemplatePath;
    const QString helpFile_;
    Settings settings_;
    std::uint32_t AvailablePorts = 0;
    // The operator ended the program although the question said that the protocol
    // could not be saved.
    bool backupFailureAccepted_ = false;

    MainWindowUi ui_{this};
    QTimer* const TimerDate;
    QTimer* const Clock;
    TComPort* const ComPort;
    TFDlgYesNo* const FDlgYesNo;
    ProtocolPane* const protocol_;
    const std::unique_ptr<ProtocolBackup> backup_;
    const std::unique_ptr<PaneRunProtocol> runProtocol_;
    // Writes the start stamp and the settings; waits for the backup, so it ends first.
    const std::unique_ptr<SettingsKeyWriter> settingsKey_;
    FileStatus fileStatus_;
    ProtocolCommandState* const protocolCommands_;
    std::unique_ptr<WordExport> wordExport_;
    ProtocolFileCommands* fileCommands_ = nullptr;
    ProtocolEditCommands* editCommands_ = nullptr;
    // Goes before the run controller (a child), whose start list it takes back.
    std::unique_ptr<RaceCommands> raceCommands_;
    // The race's results window, made at its first opening, for the race file it shows.
    std::unique_ptr<RaceResultsView> raceResults_;
    QString raceResultsPath_;
    RunController* const run_;
    RunRecovery* const recovery_;
    DeadTimeLock* const deadTimeLock_;
    LightBarrier* const lightBarrier_;
    // Made with the settings command at the dialog's first opening.
    TCfgDialog* CfgDialog = nullptr;
    std::unique_ptr<SettingsCommand> settingsCommand_;
    // Reads the protocol pane: built after it, so it goes first.
    std::unique_ptr<ResultsWindow> resultsWindow_;
    // Follows the display and the protocol pane: built after both, so it goes first.
    std::unique_ptr<Scoreboard> scoreboard_;
    // Reads the pane and the run: built after them, so it goes first.
    std::unique_ptr<BrokerLink> brokerLink_;
    LivePublication* livePage_ = nullptr;
    // The open race's categories and places for the board and the live page; made when
    // the first race is opened.
    RaceStandings* raceStandings_ = nullptr;
    // The screen the audience display was last put on, by its name.
    QString scoreboardScreen_;
};
