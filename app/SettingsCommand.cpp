#include "app/SettingsCommand.h"

#include "app/KronaltApplication.h"
#include "comms/LightBarrier.h"
#include "comms/TComPort.h"
#include "controls/ToColorCombo.h"
#include "settings/ObservableSettings.h"
#include "settings/Settings.h"
#include "settings/TCfgDialog.h"
#include "timing/DisplayLayout.h"
#include "timing/RunController.h"
#include "timing/TimeDisplay.h"

#include <QTimer>
#include <QWidget>

SettingsCommand::SettingsCommand(TCfgDialog& CfgDialog, const SettingsCommandTargets& targets)
    : CfgDialog_(CfgDialog), t_(targets) {
    QObject::connect(&CfgDialog_, &TCfgDialog::resolutionPreview, &CfgDialog_,
                     [this](int acc) { LayoutForResolution(t_.PanelTimer, acc); });
}

void SettingsCommand::bCFGClick() {
    CfgDialog_.Fill(t_.settings.current(), t_.ComPort.Connected() ? t_.ComPort.Port() : 0);
    std::optional<SerialOpenFailure> failure;
    if (CfgDialog_.exec() == TCfgDialog::resultOk)
        failure = applyChoices();
    // Also undoes the preview of a cancelled dialog.
    LayoutForResolution(t_.PanelTimer, t_.settings.current().Acc);
    t_.PanelLeft->setFocus();
    // Last, so that the box cuts nothing short.
    if (failure)
        KronaltApplication::reportError(failure->message);
}

// What follows the settings (the dead time, the lists, the live page) hears of the
// change once, with every choice in it.
std::optional<SerialOpenFailure> SettingsCommand::applyChoices() {
    Settings chosen = t_.settings.current();
    applyColors(chosen);
    chosen.Acc = CfgDialog_.chosenAcc(chosen.Acc);
    chosen.deadTimeMs = CfgDialog_.chosenDeadTimeMs();
    chosen.SplitLimit = CfgDialog_.chosenSplitLimit();
    chosen.SoundEnabled = CfgDialog_.chosenSound();
    CfgDialog_.writeGroupChoices(chosen);
    std::optional<SerialOpenFailure> failure = applyPortChoice(chosen);
    t_.settings.set(chosen);
    return failure;
}

void SettingsCommand::applyColors(Settings& chosen) {
    const CfgDialogUi& ui = CfgDialog_.ui();
    chosen.DigitColor = ui.cbColorCifra->ColorValue();
    chosen.WindowColor = ui.cbColorFon->ColorValue();
    t_.PanelTimer.setPanelColor(chosen.WindowColor);
    chosen.DimDigitColor = ui.cbColorCifraF->ColorValue();
    ApplyDisplayColors(t_.PanelTimer, DisplayColorsOf(chosen));
    // A counting clock repaints row 1 within its next tick; a still display is
    // repainted here, with the values it shows when stopped or reset.
    if (!t_.Clock->isActive()) {
        const RunFields& fields = t_.run.fields();
        t_.PanelTimer.ShowTime(1, static_cast<std::int32_t>(fields.StopTick - fields.StartTick));
        t_.PanelTimer.ShowTime(2, 0);
    }
}

std::optional<SerialOpenFailure> SettingsCommand::applyPortChoice(Settings& chosen) {
    const bool changed = CfgDialog_.portChoiceChanged();
    const bool barrierChosen = !CfgDialog_.noLightBarrierChosen();
    if (barrierChosen)
        chosen.TriggerAlgorithm = static_cast<DsrTrigger>(CfgDialog_.chosenAlgorithm());
    if (changed) {
        t_.ComPort.Close();
        t_.ComPort.setPort(barrierChosen ? CfgDialog_.chosenPort() : 0);
        if (t_.ComPort.Port() == 0)
            t_.lightBarrier.clearPortProblem();
    }
    chosen.Port = t_.ComPort.Port();
    std::optional<SerialOpenFailure> failure;
    // A configured port that is not open is tried again as well: confirming is how
    // the operator retries after ending the other program or granting the access.
    if (t_.ComPort.Port() != 0 && (changed || !t_.ComPort.Connected()))
        failure = t_.lightBarrier.connectPort(t_.serialPorts);
    // Confirming puts an open barrier into Auto; without an open port the lamps show
    // that there is none.
    if (t_.ComPort.Connected())
        t_.lightBarrier.ShowAutoMode();
    // Only a new choice earns a box; the same reason again stays beside the mode.
    return changed ? failure : std::nullopt;
}
