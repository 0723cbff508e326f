#include "app/SettingsCommand.h"

#include "app/KronaltApplication.h"
#include "comms/DeadTimeLock.h"
#include "comms/LightBarrier.h"
#include "comms/TComPort.h"
#include "controls/ToColorCombo.h"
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
    CfgDialog_.Fill(t_.settings, t_.ComPort.Connected() ? t_.ComPort.Port() : 0);
    std::optional<SerialOpenFailure> failure;
    if (CfgDialog_.exec() == TCfgDialog::resultOk)
        failure = applyChoices();
    // Also undoes the preview of a cancelled dialog.
    LayoutForResolution(t_.PanelTimer, t_.settings.Acc);
    t_.PanelLeft->setFocus();
    // Last, so that the box cuts nothing short.
    if (failure)
        KronaltApplication::reportError(failure->message);
}

std::optional<SerialOpenFailure> SettingsCommand::applyChoices() {
    applyColors();
    t_.settings.Acc = CfgDialog_.chosenAcc(t_.settings.Acc);
    t_.settings.deadTimeMs = CfgDialog_.chosenDeadTimeMs();
    t_.deadTimeLock.setDeadTime(t_.settings.deadTimeMs);
    t_.settings.SplitLimit = CfgDialog_.chosenSplitLimit();
    t_.settings.SoundEnabled = CfgDialog_.chosenSound();
    t_.settings.WebPort = CfgDialog_.chosenWebPort();
    t_.settings.WebAddress = CfgDialog_.chosenWebAddress();
    return applyPortChoice();
}

void SettingsCommand::applyColors() {
    const CfgDialogUi& ui = CfgDialog_.ui();
    t_.settings.DigitColor = ui.cbColorCifra->ColorValue();
    t_.settings.WindowColor = ui.cbColorFon->ColorValue();
    t_.PanelTimer.setPanelColor(t_.settings.WindowColor);
    t_.settings.DimDigitColor = ui.cbColorCifraF->ColorValue();
    ApplyDisplayColors(t_.PanelTimer, DisplayColorsOf(t_.settings));
    // A counting clock repaints row 1 within its next tick; a still display is
    // repainted here, with the values it shows when stopped or reset.
    if (!t_.Clock->isActive()) {
        const RunFields& fields = t_.run.fields();
        t_.PanelTimer.ShowTime(1, static_cast<std::int32_t>(fields.StopTick - fields.StartTick));
        t_.PanelTimer.ShowTime(2, 0);
    }
}

std::optional<SerialOpenFailure> SettingsCommand::applyPortChoice() {
    const bool changed = CfgDialog_.portChoiceChanged();
    const bool barrierChosen = !CfgDialog_.noLightBarrierChosen();
    if (barrierChosen)
        t_.settings.TriggerAlgorithm = static_cast<DsrTrigger>(CfgDialog_.chosenAlgorithm());
    if (changed) {
        t_.ComPort.Close();
        t_.ComPort.setPort(barrierChosen ? CfgDialog_.chosenPort() : 0);
        if (t_.ComPort.Port() == 0)
            t_.lightBarrier.clearPortProblem();
    }
    t_.settings.Port = t_.ComPort.Port();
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
