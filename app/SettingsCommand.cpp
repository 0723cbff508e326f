#include "app/SettingsCommand.h"

#include "comms/DeadTimeLock.h"
#include "comms/LightBarrier.h"
#include "comms/PortOpening.h"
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
    if (CfgDialog_.exec() == TCfgDialog::resultOk)
        applyChoices();
    // Also undoes the preview of a cancelled dialog.
    LayoutForResolution(t_.PanelTimer, t_.settings.Acc);
    t_.PanelLeft->setFocus();
}

void SettingsCommand::applyChoices() {
    applyColors();
    t_.settings.Acc = CfgDialog_.chosenAcc(t_.settings.Acc);
    t_.settings.deadTimeMs = CfgDialog_.chosenDeadTimeMs();
    t_.deadTimeLock.setDeadTime(t_.settings.deadTimeMs);
    t_.settings.SplitLimit = CfgDialog_.chosenSplitLimit();
    applyPortChoice();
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

void SettingsCommand::applyPortChoice() {
    const bool changed = CfgDialog_.portChoiceChanged();
    if (changed)
        t_.ComPort.Close();
    const bool barrierChosen = !CfgDialog_.noLightBarrierChosen();
    if (barrierChosen)
        t_.settings.TriggerAlgorithm = static_cast<DsrTrigger>(CfgDialog_.chosenAlgorithm());
    else
        t_.lightBarrier.clearPortProblem();
    t_.ComPort.setPort(barrierChosen ? CfgDialog_.chosenPort() : 0);
    t_.settings.Port = t_.ComPort.Port();
    // A configured port that is not open is tried again as well: confirming is how
    // the operator retries after plugging the adapter in or ending the other program.
    if (barrierChosen && t_.ComPort.Port() != 0 && (changed || !t_.ComPort.Connected()))
        openChosenPort();
    if (t_.ComPort.Connected())
        t_.lightBarrier.ShowAutoMode();
    else
        t_.lightBarrier.ShowHandMode();
}

// Ends the applying: the lamps keep what they showed, and the standard error
// report tells the operator what went wrong.
void SettingsCommand::openChosenPort() {
    const std::optional<SerialOpenFailure> failure = OpenExplained(t_.ComPort, t_.serialPorts);
    if (!failure)
        return;
    t_.lightBarrier.showPortProblem(failure->shortText, failure->message);
    throw KronaltError(failure->message.toStdString());
}
