#pragma once

#include "platform/serial/SerialOpenFailure.h"

#include <cstdint>
#include <optional>

class LightBarrier;
class ObservableSettings;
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
    ObservableSettings& settings;
    TimeDisplay& PanelTimer;
    QWidget* PanelLeft;
    const QTimer* Clock;
    const RunController& run;
    TComPort& ComPort;
    LightBarrier& lightBarrier;
    SerialPorts& serialPorts;
};

// "Einstellungen": fills the settings dialog from the settings in force, shows it,
// and when the user confirms takes every choice, in a fixed order: the colours and the
// repainted display, resolution, dead time, split limit, sound, the dialog's groups,
// then the light-barrier port and the mode lamps; the settings so chosen are set in
// force at once, the one change the listeners hear of. Nothing is stored here; the
// settings reach the registry when the program ends.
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
    void applyColors(Settings& chosen);
    std::optional<SerialOpenFailure> applyPortChoice(Settings& chosen);

    TCfgDialog& CfgDialog_;
    SettingsCommandTargets t_;
};
