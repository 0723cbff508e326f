#pragma once

#include "settings/CfgDialogUi.h"
#include "settings/Settings.h"
#include "settings/SettingsGroup.h"

#include <QDialog>
#include <cstdint>
#include <memory>
#include <vector>

class PortList;
class SerialPorts;
class Shell;

// The settings dialog "Einstellungen": light-barrier port, trigger algorithm, dead
// time, split limit, display resolution, the three display colours, and below them the
// groups that features add (addGroup).
//
// The settings command fills it from the settings in memory (Fill), shows it
// modally and, after "OK", reads the choices back. One instance lives for the
// program's lifetime; it keeps its place and contents from one showing to the next.
class TCfgDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int resultOk = 1;
    static constexpr int resultCancel = 2;

    // Built once at program start, after the port probe: availablePorts is its
    // result, and the port list offers those ports from then on, and the configured
    // port.
    TCfgDialog(std::uint32_t availablePorts, SerialPorts& ports, Shell& shell,
               QWidget* parent = nullptr);

    const CfgDialogUi& ui() const { return ui_; }

    // Takes a feature's group into the dialog, below the groups added before it; the
    // dialog grows and its buttons move below the group.
    void addGroup(std::unique_ptr<SettingsGroup> group);

    // The address of the support link; the build's (KRONALT_SUPPORT_EMAIL) at first.
    // Without one the link is not shown.
    void setSupportAddress(const QString& address);

    // Sets every control from the settings, in the order the settings command
    // has always used, and notes the port entry chosen at first. portInUse is the
    // port the program holds open now (0 for none). The configured port is listed
    // and chosen even when the probe did not find it, marked as missing. The groups
    // are filled last.
    void Fill(const Settings& settings, int portInUse);

    // The choices, read after the dialog closed with resultOk.
    // A resolution only when one is selected: a stored value outside the list
    // selects nothing and is then kept.
    std::int32_t chosenAcc(std::int32_t current) const;
    // The dead time, to the nearest millisecond.
    std::uint32_t chosenDeadTimeMs() const;
    std::int32_t chosenSplitLimit() const;
    bool chosenSound() const;
    bool portChoiceChanged() const;
    // "Kein": no light barrier.
    bool noLightBarrierChosen() const;
    // The chosen port's number; 0 when no port entry is selected.
    std::uint8_t chosenPort() const;
    // The selected algorithm entry; -1 when none is.
    std::int32_t chosenAlgorithm() const;
    // Writes every group's choices into `settings`, in the order they were added.
    void writeGroupChoices(Settings& settings) const;

    // Handlers of the controls.
    void cbDigitsChange();
    void cbPortChange();
    void cbColorCifraChange(ToColorCombo* box);
    void Label11Click();

signals:
    // The resolution picked in the list, for the display to show at once while the
    // dialog is open; the setting itself changes only when the dialog is confirmed.
    void resolutionPreview(int acc);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void placeOverOwnerOnce();
    void algorithmSettingsFollowPort(bool portChosen);
    // OK: closes the dialog unless a group says that a choice must be corrected first.
    void confirm();

    CfgDialogUi ui_;
    std::vector<std::unique_ptr<SettingsGroup>> groups_;
    int nextGroupTop_ = CfgDialogUi::groupsTop;
    PortList* portList_;
    SerialPorts& ports_;
    Shell& shell_;
    QString supportAddress_;
    std::int32_t shownTriggerAlgorithm_ = 0;
    int initialPortIndex_ = -1;
    // The colour box that is taking a colour from the colour dialog: its own change
    // event must not open the dialog again.
    ToColorCombo* boxTakingUserColor_ = nullptr;
    bool placed_ = false;
};
