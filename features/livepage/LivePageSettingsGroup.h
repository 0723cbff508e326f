#pragma once

#include "settings/SettingsGroup.h"

#include <QObject>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The live page's group "Live-Seite für Zuschauer" in the settings dialog: switched on
// with its port, the address it listens on (empty for every address), and why that
// address is refused, in red beside it.
class LivePageSettingsGroup final : public QObject, public SettingsGroup {
    Q_OBJECT
public:
    // Offered when the page is switched on for the first time.
    static constexpr int suggestedWebPort = 8080;

    explicit LivePageSettingsGroup(QWidget* dialog);

    QGroupBox* box() const override { return GroupBoxWeb; }
    void fill(const Settings& settings) override;
    // Checked only while the page is switched on: an address that is not an IP address.
    SettingsProblem problem() const override;
    void writeChoices(Settings& settings) const override;

    // The live page's port; 0 when it is switched off.
    std::uint32_t chosenWebPort() const;
    // The address it listens on, without surrounding spaces; empty for every address.
    QString chosenWebAddress() const;

private:
    void setupUi(QWidget* dialog);
    void webSettingsFollowSwitch();

    QGroupBox* GroupBoxWeb = nullptr;
    QCheckBox* cbWeb = nullptr;
    QLabel *LabelWebPort = nullptr, *LabelWebAddress = nullptr, *LabelWebProblem = nullptr;
    QSpinBox* seWebPort = nullptr;
    QLineEdit* edWebAddress = nullptr;
};
