#pragma once

#include "app/MainWindowUi.h"
#include "platform/Platform.h"
#include "settings/Settings.h"

#include <QMainWindow>
#include <QTimer>
#include <cstdint>
#include <memory>

class DeadTimeLock;
class LightBarrier;
class ProtocolFileCommands;
class ProtocolPane;
class TComPort;
class RunController;
class RunRecovery;
class SettingsCommand;
class TCfgDialog;
class TFDlgYesNo;
class WordExport;

// The main window: owns every control, timer and dialog, wires them to the
// subsystems' handlers, and runs start-up and shutdown in their fixed order.
class TFormMain final : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(const Platform& platform, QWidget* parent = nullptr);
    ~TFormMain() override;

    MainWindowUi ui;
    QTimer* TimerDate;
    QTimer* Clock;
    TFDlgYesNo* FDlgYesNo;
    TCfgDialog* CfgDialog;
    TComPort* ComPort;
    // Which of COM1 to COM16 were present at start-up.
    std::uint32_t AvailablePorts = 0;

    Settings settings;
    QString SettingsKeyPath;
    QString WordTemplatePath;
    QString HelpFile;

    ProtocolPane& protocol() { return *protocol_; }
    RunController& run() { return *run_; }
    RunRecovery& recovery() { return *recovery_; }
    LightBarrier& lightBarrier() { return *lightBarrier_; }
    DeadTimeLock& deadTimeLock() { return *deadTimeLock_; }

    void bExitClick();
    void bHelpClick();
    void bCFGClick();
    void sbRetClick();
    void Auto1Click();
    void Hand1Click();
    void LedModusClick();
    void TimerDateTimer();
    void exportexcel1Click();
    // Whether the window may close now; asks "Beenden?" when there is anything to lose.
    bool FormCloseQuery();
    // The red line below the protocol: the backup's last failure, hidden when empty.
    void ShowBackupStatus(const QString& failure);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void createTimers();
    void createLightBarrier();
    void openLightBarrierPort();
    void createSettingsDialog();
    void wireCommands();
    void applyLoadedSettings();
    void createFileCommands();

    const Platform platform_;
    std::unique_ptr<ProtocolPane> protocol_;
    std::unique_ptr<WordExport> wordExport_;
    ProtocolFileCommands* fileCommands_;
    RunController* run_;
    RunRecovery* recovery_;
    DeadTimeLock* deadTimeLock_;
    LightBarrier* lightBarrier_;
    std::unique_ptr<SettingsCommand> settingsCommand_;
};
