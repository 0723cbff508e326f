#pragma once

#include "app/MainWindowUi.h"
#include "feature/Feature.h"
#include "platform/Platform.h"
#include "settings/ObservableSettings.h"

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class DeadTimeLock;
class FeatureControls;
class LightBarrier;
class OpenRace;
class PaneRunProtocol;
class ProtocolBackup;
class ProtocolCommandState;
class ProtocolEditCommands;
class ProtocolFeed;
class ProtocolFileCommands;
class ProtocolPane;
class QTimer;
class RunController;
class RunRecovery;
class SettingsCommand;
class SettingsKeyWriter;
class StatusLines;
class TCfgDialog;
class TComPort;
class TFDlgYesNo;
class WordExport;
struct FeatureContext;
struct QuitQuestion;

// The main window: owns every control, timer and dialog of the original form, wires them
// to the subsystems' handlers, runs start-up and shutdown in their fixed order, and holds
// the list of features (features/), each of which wires itself through one context.
//
// What it owns stays private. Tests and the other windows reach the controls the way a
// user does (ui() gives the widgets to press, not the members to replace), the subsystems
// through their own classes and a feature through feature<T>().
class TFormMain final : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(const Platform& platform, QWidget* parent = nullptr);
    ~TFormMain() override;

    const MainWindowUi& ui() const { return ui_; }
    ProtocolPane& protocol() { return *protocol_; }
    ProtocolFeed& feed() { return *feed_; }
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
    // The race file that is open, if any.
    OpenRace& race() { return *race_; }

    const Settings& settings() const { return settings_.current(); }
    // The settings in force and their changes, old and new.
    ObservableSettings& observableSettings() { return settings_; }
    // Takes settings changed elsewhere into force: the run commands and the barrier
    // read them at their next command, the dead time applies from the next lock, and
    // every feature follows.
    void applySettings(const Settings& changed);
    // The Word starting document the export begins from.
    const QString& wordTemplatePath() const { return WordTemplatePath; }
    // Which of COM1 to COM16 were present at start-up.
    std::uint32_t availablePorts() const { return AvailablePorts; }

    // The feature of that type; nothing when the window has none.
    template <class Wanted> Wanted* feature() const {
        for (const std::unique_ptr<Feature>& each : features_)
            if (auto* found = dynamic_cast<Wanted*>(each.get()))
                return found;
        return nullptr;
    }

    void bExitClick();
    void bHelpClick();
    void bCFGClick();
    void sbRetClick();
    void TimerDateTimer();
    // Whether the window may close now; asks "Beenden?" when there is anything to lose,
    // naming a running run and a backup that failed, with "Nein" first.
    bool FormCloseQuery();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void openLightBarrierPort();
    SettingsCommand& settingsCommand();
    void wireCommands();
    void applyLoadedSettings();
    void createFileCommands();
    void createFeatures();
    QuitQuestion quitQuestion() const;
    bool askToQuit(const QuitQuestion& question);
    bool protocolSecuredForQuit(bool failureAccepted);

    const Platform platform_;
    // Fixed first: the run commands keep it for the window's life.
    const QString SettingsKeyPath;
    const QString WordTemplatePath;
    const QString helpFile_;
    ObservableSettings settings_;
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
    ProtocolFeed* const feed_;
    const std::unique_ptr<ProtocolBackup> backup_;
    const std::unique_ptr<PaneRunProtocol> runProtocol_;
    // Writes the start stamp and the settings; waits for the backup, so it ends first.
    const std::unique_ptr<SettingsKeyWriter> settingsKey_;
    StatusLines* const statusLines_;
    ProtocolCommandState* const protocolCommands_;
    std::unique_ptr<WordExport> wordExport_;
    ProtocolFileCommands* fileCommands_ = nullptr;
    ProtocolEditCommands* editCommands_ = nullptr;
    RunController* const run_;
    RunRecovery* const recovery_;
    DeadTimeLock* const deadTimeLock_;
    LightBarrier* const lightBarrier_;
    // Made with the settings command at the dialog's first opening.
    TCfgDialog* CfgDialog = nullptr;
    std::unique_ptr<SettingsCommand> settingsCommand_;
    OpenRace* const race_;
    const std::unique_ptr<FeatureControls> featureControls_;
    const std::unique_ptr<FeatureContext> featureContext_;
    // Last, so they go first: each follows the window's parts above.
    std::vector<std::unique_ptr<Feature>> features_;
};
