#pragma once

#include <QString>

class QGroupBox;
class QWidget;
struct Settings;

// Why OK cannot be taken yet, in German, with the control to put right; empty when it
// can.
struct SettingsProblem {
    QString why;
    QWidget* control = nullptr;

    bool isEmpty() const { return why.isEmpty(); }
};

// The settings of one feature in the settings dialog: the feature makes its group, the
// dialog (TCfgDialog::addGroup) owns and places it and asks it at Fill, at OK and after
// OK. So the dialog knows no feature, and a feature's settings change in its own folder.
class SettingsGroup {
public:
    SettingsGroup() = default;
    SettingsGroup(const SettingsGroup&) = delete;
    SettingsGroup& operator=(const SettingsGroup&) = delete;
    virtual ~SettingsGroup() = default;

    // Made with the dialog as parent at the dialog's width (CfgDialogUi::groupWidth) and
    // the group's own height; the dialog moves it into place.
    virtual QGroupBox* box() const = 0;
    // Sets the controls from the settings in force, each time the dialog is shown.
    virtual void fill(const Settings& settings) = 0;
    // What keeps OK from closing the dialog; the group tells it beside its control too.
    virtual SettingsProblem problem() const = 0;
    // Writes the choices into `settings`, after OK.
    virtual void writeChoices(Settings& settings) const = 0;
};
