#pragma once

#include "platform/serial/SerialOpenFailure.h"

#include <cstdint>
#include <optional>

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
// colours and the repainted display, resolution, dead time, split limit, sound, the live
// page's port and address, then the light-barrier port and the mode lamps. Nothing is stored here;
// the settings reach the registry when the program ends.
//
// The port is touched only when the operator chose another one, or to try again a
// configured port that is not open; an unchanged choice never changes the port.
class SettingsCommand {
public:
    SettingsCommand(TCfgDialog& CfgDialog, const SettingsCommandTargets& targets);

    // A newly chosen port that does not open is reported through the standard error
    // report, after every step of the dialog has been done; the reason stays beside
    // the mode. A configured port that still does not open is tried again quietly.
    void bCFGClick();

private:
    // Why a newly chosen port did not open.
    std::optional<SerialOpenFailure> applyChoices();
    void applyColors();
    std::optional<SerialOpenFailure> applyPortChoice();

    TCfgDialog& CfgDialog_;
    SettingsCommandTargets t_;
};
