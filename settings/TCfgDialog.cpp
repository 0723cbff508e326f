/*
 * Runs the settings dialog: it shows the given Settings, lets the operator change them and answers
 * what was chosen. Fill() belongs before each showing, since it sets the controls and remembers
 * the port row and trigger value that portChoiceChanged() and FormShow() rely on. OK goes through
 * confirm(), which asks the added groups first; Cancel goes through reject(). Both only close the
 * dialog with a result code; the chosen values are then read from the controls by separate
 * methods.
 */
#include "settings/TCfgDialog.h"

#include "controls/TColorDialog.h"
#include "controls/TSpinFloatEdit.h"
#include "controls/ToColorCombo.h"
#include "platform/Shell.h"
#include "settings/PortList.h"
#include "settings/SupportAddress.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QTreeView>
#include <QUrl>
#include <cmath>

namespace {

// The open port list shows each entry's device and description beside its name,
// while the closed list shows the name alone.
void showPortListWithDetails(QComboBox& cbPort, PortList& model) {
    // A tree view, as the combo box's usual list shows a single column; header and branch marks
    // are hidden so that it still looks like a list.
    auto* view = new QTreeView(&cbPort);
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    cbPort.setModel(&model);
    cbPort.setView(view);
    cbPort.setModelColumn(PortList::NameColumn);
}

// Belongs after PortList::describe(), since the widths follow the texts. The cast holds because
// showPortListWithDetails() gave the box a QTreeView.
void fitPortListWidth(QComboBox& cbPort) {
    auto* view = static_cast<QTreeView*>(cbPort.view());
    int width = 0;
    for (int column = 0; column < PortList::ColumnCount; ++column) {
        view->resizeColumnToContents(column);
        width += view->columnWidth(column);
    }
    view->setMinimumWidth(width + view->frameWidth() * 2 + 4);
}

// The control to correct takes the focus with its text selected, to be typed over.
void focusToCorrect(QWidget* control) {
    if (control == nullptr)
        return;
    control->setFocus();
    if (auto* field = qobject_cast<QLineEdit*>(control))
        field->selectAll();
    else if (auto* number = qobject_cast<QAbstractSpinBox*>(control))
        number->selectAll();
}

} // namespace

TCfgDialog::TCfgDialog(std::uint32_t availablePorts, SerialPorts& ports, Shell& shell,
                       QWidget* parent)
    : QDialog(parent), portList_(new PortList(availablePorts, this)), ports_(ports), shell_(shell) {
    ui_.setupUi(this);
    showPortListWithDetails(*ui_.cbPort, *portList_);
    ui_.cbPort->setCurrentIndex(PortList::noPortRow);
    // activated comes only from the operator's choice, not from setCurrentIndex(), so Fill() sends
    // no preview and must set the enabled state itself.
    connect(ui_.cbDigits, &QComboBox::activated, this, &TCfgDialog::cbDigitsChange);
    connect(ui_.cbPort, &QComboBox::activated, this, &TCfgDialog::cbPortChange);
    for (ToColorCombo* box : {ui_.cbColorFon, ui_.cbColorCifra, ui_.cbColorCifraF})
        connect(box, &ToColorCombo::OnChange, this, &TCfgDialog::cbColorCifraChange);
    connect(ui_.OKBtn, &QPushButton::clicked, this, &TCfgDialog::confirm);
    connect(ui_.CancelBtn, &QPushButton::clicked, this, &TCfgDialog::reject);
    // A QLabel has no clicked signal, so its mouse events are caught in eventFilter().
    ui_.Label11->installEventFilter(this);
    setSupportAddress(QString::fromUtf8(supportAddress));
    FormCreate();
}

void TCfgDialog::FormCreate() {
    ui_.seWait->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TCfgDialog::addGroup(std::unique_ptr<SettingsGroup> group) {
    QGroupBox* box = group->box();
    Q_ASSERT(box->parentWidget() == this);
    // A group 100 high at 150 moves the next place, and with it the buttons, to 258.
    box->move(CfgDialogUi::groupLeft, nextGroupTop_);
    nextGroupTop_ += box->height() + CfgDialogUi::groupSpacing;
    ui_.placeButtons(this, nextGroupTop_);
    CfgDialogUi::keepOutOfTabOrder(box);
    groups_.push_back(std::move(group));
}

void TCfgDialog::Fill(const Settings& settings, int portInUse) {
    ui_.cbColorCifra->setColorValue(settings.DigitColor);
    ui_.cbColorFon->setColorValue(settings.WindowColor);
    ui_.cbColorCifraF->setColorValue(settings.DimDigitColor);
    // The entries run opposite to Acc: 2 is row 0 and 0 is row 2. chosenAcc() and cbDigitsChange()
    // turn it back the same way.
    ui_.cbDigits->setCurrentIndex(2 - settings.Acc);

    // Listed first, as rowOf() would otherwise give -1 and no entry would be selected. The width
    // is fitted once the texts are in.
    portList_->ensureListed(settings.Port);
    portList_->describe(ports_, portInUse);
    fitPortListWidth(*ui_.cbPort);
    ui_.cbPort->setCurrentIndex(settings.Port != 0 ? portList_->rowOf(settings.Port)
                                                   : PortList::noPortRow);
    algorithmSettingsFollowPort(settings.Port != 0);
    ui_.seLaps->setValue(settings.SplitLimit);
    ui_.cbAlg->setCurrentIndex(static_cast<int>(settings.TriggerAlgorithm));
    // Taken after any insertion, which shifts the rows below it, so that portChoiceChanged()
    // compares like with like.
    initialPortIndex_ = ui_.cbPort->currentIndex();
    ui_.seWait->setValue(settings.deadTimeMs / 1000.0);
    // The number as stored, since the box cannot show one that has no entry.
    shownTriggerAlgorithm_ = static_cast<std::int32_t>(settings.TriggerAlgorithm);
    ui_.cbTon->setChecked(settings.SoundEnabled);
    for (const auto& group : groups_)
        group->fill(settings);
}

std::int32_t TCfgDialog::chosenAcc(std::int32_t current) const {
    const int index = ui_.cbDigits->currentIndex();
    // Without a selected row the caller's value stands.
    return index < 0 ? current : 2 - index;
}

std::uint32_t TCfgDialog::chosenDeadTimeMs() const {
    // Rounded, since 1.005 * 1000 comes out just below 1005 and a plain cast would lose a
    // millisecond.
    return static_cast<std::uint32_t>(std::lround(ui_.seWait->value() * 1000.0));
}

std::int32_t TCfgDialog::chosenSplitLimit() const {
    return ui_.seLaps->value();
}

bool TCfgDialog::chosenSound() const {
    return ui_.cbTon->isChecked();
}

bool TCfgDialog::portChoiceChanged() const {
    return ui_.cbPort->currentIndex() != initialPortIndex_;
}

bool TCfgDialog::noLightBarrierChosen() const {
    return ui_.cbPort->currentIndex() == PortList::noPortRow;
}

std::uint8_t TCfgDialog::chosenPort() const {
    // No selected row is index -1, for which portAt() answers 0, as for "Kein".
    return static_cast<std::uint8_t>(portList_->portAt(ui_.cbPort->currentIndex()));
}

std::int32_t TCfgDialog::chosenAlgorithm() const {
    return ui_.cbAlg->currentIndex();
}

void TCfgDialog::writeGroupChoices(Settings& settings) const {
    for (const auto& group : groups_)
        group->writeChoices(settings);
}

// The group tells its problem beside its control as the operator types.
void TCfgDialog::confirm() {
    // Stops at the first group with a problem, in the order they were added, and the dialog stays
    // open.
    for (const auto& group : groups_) {
        if (const SettingsProblem problem = group->problem(); !problem.isEmpty()) {
            focusToCorrect(problem.control);
            return;
        }
    }
    done(resultOk);
}

void TCfgDialog::cbDigitsChange() {
    emit resolutionPreview(2 - ui_.cbDigits->currentIndex());
}

void TCfgDialog::cbPortChange() {
    algorithmSettingsFollowPort(ui_.cbPort->currentIndex() > PortList::noPortRow);
}

void TCfgDialog::algorithmSettingsFollowPort(bool portChosen) {
    ui_.cbAlg->setEnabled(portChosen);
    ui_.seLaps->setEnabled(portChosen);
    ui_.seWait->setEnabled(portChosen);
}

// Picking a box's user entry offers the colour selection; the colour confirmed
// there becomes the box's value, as its standard entry when it is one of them.
void TCfgDialog::cbColorCifraChange(ToColorCombo* box) {
    // Ignored while the dialog is hidden, as when Fill() sets the colours before a showing, and
    // when setColorUser() below reports the same box again.
    if (!isVisible() || boxTakingUserColor_ == box || !box->isUserEntrySelected())
        return;
    // Made after the check, so a nested call for the same box leaves the mark in place until the
    // outer one ends.
    const auto done = qScopeGuard([this] { boxTakingUserColor_ = nullptr; });
    if (ui_.ColorDialog1->Execute()) {
        boxTakingUserColor_ = box;
        box->setColorUser(ui_.ColorDialog1->Color());
    }
}

void TCfgDialog::setSupportAddress(const QString& address) {
    supportAddress_ = address;
    ui_.showSupportAddress(address);
}

void TCfgDialog::Label11Click() {
    if (supportAddress_.isEmpty())
        return;
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    link.setPath(supportAddress_);
    shell_.openUrl(link);
}

void TCfgDialog::reject() {
    // Escape and the window's close button also arrive here through QDialog, so they end with the
    // same code as Cancel.
    done(resultCancel);
}

void TCfgDialog::showEvent(QShowEvent* event) {
    // Moved before QDialog's own handler, which places a dialog itself when nothing has moved it
    // yet.
    placeOverOwnerOnce();
    FormShow();
    QDialog::showEvent(event);
}

void TCfgDialog::FormShow() {
    // A negative stored trigger value locks the port choice.
    ui_.cbPort->setEnabled(shownTriggerAlgorithm_ >= 0);
}

// Centred over the main window the first time, never left of or above the
// screen's corner; later showings keep the place the user left it at.
void TCfgDialog::placeOverOwnerOnce() {
    if (placed_ || parentWidget() == nullptr)
        return;
    placed_ = true;
    const QRect owner = parentWidget()->window()->frameGeometry();
    // With the owner's centre at (500, 400), a dialog of 281 by 300 has its own at (140, 149) and
    // goes to (360, 251).
    const QPoint place = owner.center() - rect().center();
    const QPoint corner = screen() != nullptr ? screen()->geometry().topLeft() : QPoint();
    move(std::max(place.x(), corner.x()), std::max(place.y(), corner.y()));
}

bool TCfgDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_.Label11 && event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        // As with a button, letting go outside the label does nothing.
        if (release->button() == Qt::LeftButton &&
            ui_.Label11->rect().contains(release->position().toPoint())) {
            Label11Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
