#pragma once

#include <cstdint>

class DeadTimeLock;
class LightBarrier;
class QTimer;
class QWidget;
class RunController;
class SerialPorts;
class TCfgDialog;
class TComPort;
class TimeDisplay;
struct Settings;

// What the settings command reads and changes; all of it is the main window's.
struct SettingsCommandTargets {
    Settings& settings;
    TimeDisplay& PanelTimer;
    QWidget* PanelLeft;
    const QTimer* Clock;
    const RunController& run;
    DeadTimeLock& deadTimeLock;
    TComPort& ComPort;
    LightBarrier& lightBarrier;
    SerialPorts& serialPorts;
};

// "Einstellungen": fills the settings dialog from the settings in memory, shows it,
// and when the user confirms applies every choice at once, in a fixed order: the
// colours and the repainted display, resolution, dead time, split limit, then the
// light-barrier port and the mode lamps. Nothing is stored here; the settings
// reach the registry when the program ends.
class SettingsCommand {
public:
    SettingsCommand(TCfgDialog& CfgDialog, const SettingsCommandTargets& targets);

    // A port that does not open is reported once through the standard error report;
    // what was applied before it stays, and the lamps keep what they showed.
    void bCFGClick();

private:
    void applyChoices();
    void applyColors();
    void applyPortChoice();
    void openChosenPort();

    TCfgDialog& CfgDialog_;
    SettingsCommandTargets t_;
};
