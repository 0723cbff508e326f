/*
 * Carries the live page's two values between Settings and a group of the dialog: a port, where 0
 * means switched off, and an address, where empty means every address. fill copies the settings
 * into the controls, the chosen… methods read them back, and writeChoices stores what those
 * return. Toggling the switch or editing the address runs webSettingsFollowSwitch, which shows the
 * text of problem() in the group, so the red label and the check follow one rule.
 */
#include "features/livepage/LivePageSettingsGroup.h"

#include "platform/IpAddressText.h"
#include "settings/CfgDialogUi.h"
#include "settings/Settings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// Holds the lowest control, the problem label: it starts at 70 and is 26 high, so it ends at 96.
constexpr int groupHeight = 100;

} // namespace

LivePageSettingsGroup::LivePageSettingsGroup(QWidget* dialog) {
    // Comes before the connections, because the control pointers are null until it has run.
    setupUi(dialog);
    connect(cbWeb, &QCheckBox::toggled, this, &LivePageSettingsGroup::webSettingsFollowSwitch);
    connect(edWebAddress, &QLineEdit::textChanged, this,
            &LivePageSettingsGroup::webSettingsFollowSwitch);
}

// The controls at their places in the group, as the dialog's other controls are built.
void LivePageSettingsGroup::setupUi(QWidget* dialog) {
    constexpr int width = CfgDialogUi::groupWidth;
    GroupBoxWeb = new QGroupBox(QStringLiteral("Live-Seite für Zuschauer"), dialog);
    GroupBoxWeb->setObjectName(QStringLiteral("GroupBoxWeb"));
    GroupBoxWeb->resize(width, groupHeight);
    cbWeb = new QCheckBox(QStringLiteral("Im Netz zeigen"), GroupBoxWeb);
    cbWeb->setObjectName(QStringLiteral("cbWeb"));
    cbWeb->setGeometry(8, 21, 120, 20);
    cbWeb->setToolTip(QStringLiteral("Eine Seite mit der Zeit und den Ergebnissen für die "
                                     "Handys der Zuschauer im lokalen Netz"));
    LabelWebPort = CfgDialogUi::makeLabel(GroupBoxWeb, QStringLiteral("Port:"), {150, 24});
    LabelWebPort->setObjectName(QStringLiteral("LabelWebPort"));
    seWebPort = new QSpinBox(GroupBoxWeb);
    seWebPort->setObjectName(QStringLiteral("seWebPort"));
    seWebPort->setGeometry(180, 20, 77, 22);
    // Starting at 1 keeps 0 out of the field, so switched off is said by the check box alone.
    seWebPort->setRange(1, 65535);
    LabelWebAddress = CfgDialogUi::makeLabel(GroupBoxWeb, QStringLiteral("Adresse:"), {8, 50});
    LabelWebAddress->setObjectName(QStringLiteral("LabelWebAddress"));
    edWebAddress = new QLineEdit(GroupBoxWeb);
    edWebAddress->setObjectName(QStringLiteral("edWebAddress"));
    edWebAddress->setGeometry(60, 46, 197, 22);
    edWebAddress->setPlaceholderText(QStringLiteral("alle Adressen"));
    edWebAddress->setToolTip(QStringLiteral("Die IP-Adresse dieses Rechners, an der die Seite "
                                            "erreichbar ist; leer für alle"));
    LabelWebProblem = new QLabel(GroupBoxWeb);
    LabelWebProblem->setObjectName(QStringLiteral("LabelWebProblem"));
    LabelWebProblem->setGeometry(8, 70, width - 16, 26);
    LabelWebProblem->setWordWrap(true);
    QPalette problemColors = LabelWebProblem->palette();
    problemColors.setColor(QPalette::WindowText, Qt::red);
    LabelWebProblem->setPalette(problemColors);
}

void LivePageSettingsGroup::fill(const Settings& settings) {
    cbWeb->setChecked(settings.WebPort != 0);
    // A stored 0 cannot be shown, the spin box would turn it into 1, so the suggested 8080 stands
    // there until the page is switched on.
    seWebPort->setValue(settings.WebPort != 0 ? static_cast<int>(settings.WebPort)
                                              : suggestedWebPort);
    edWebAddress->setText(settings.WebAddress);
    // Called directly because the signals come only on a change: port 0 and an empty address put
    // into a new group emit neither, and both fields would stay enabled.
    webSettingsFollowSwitch();
}

// The address is kept while the page is off, the port is not: 9000 switched off is stored as 0,
// and the next fill offers 8080.
void LivePageSettingsGroup::writeChoices(Settings& settings) const {
    settings.WebPort = chosenWebPort();
    settings.WebAddress = chosenWebAddress();
}

std::uint32_t LivePageSettingsGroup::chosenWebPort() const {
    return cbWeb->isChecked() ? static_cast<std::uint32_t>(seWebPort->value()) : 0;
}

QString LivePageSettingsGroup::chosenWebAddress() const {
    return edWebAddress->text().trimmed();
}

void LivePageSettingsGroup::webSettingsFollowSwitch() {
    const bool on = cbWeb->isChecked();
    seWebPort->setEnabled(on);
    edWebAddress->setEnabled(on);
    LabelWebProblem->setText(problem().why);
}

// A switched-off page listens nowhere: its address is kept as it was, unchecked.
SettingsProblem LivePageSettingsGroup::problem() const {
    // Judged as it will be stored: an address of spaces alone counts as empty, so as every
    // address.
    const QString address = chosenWebAddress();
    if (!cbWeb->isChecked() || address.isEmpty() || IsIpAddressText(address))
        return {};
    return {.why = QStringLiteral("Keine IP-Adresse. Bitte z. B. 192.168.1.20 eingeben oder leer "
                                  "lassen für alle Adressen."),
            .control = edWebAddress};
}
