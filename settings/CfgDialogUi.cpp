/*
 * Builds the widgets of the settings dialog at fixed pixel positions and keeps pointers to them in
 * members; their Qt parents own them. setupUi sets the dialog's font first, since the labels take
 * their size from it, then makes the left column, the colour group, and the link with the buttons,
 * and finally adjusts the focus of all that was made. The place of the buttons decides the height
 * of the dialog. No signals are connected here.
 */
#include "settings/CfgDialogUi.h"

#include "controls/DesignFont.h"
#include "controls/TColorDialog.h"
#include "controls/TSpinFloatEdit.h"
#include "controls/ToColorCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>

namespace {

const QString unlimitedHint = QStringLiteral("0 - Unbegrenzt");

// Only the listed items can be chosen; nothing is typed.
QComboBox* makeList(QWidget* parent, const QStringList& items, QRect place) {
    auto* list = new QComboBox(parent);
    list->addItems(items);
    list->setGeometry(place);
    return list;
}

ToColorCombo* makeColorBox(QWidget* parent, QRect place) {
    auto* box = new ToColorCombo(parent);
    box->setGeometry(place);
    return box;
}

// Blue, bold and underlined, as large as fits the width, down to 8 px.
QFont linkFont(const QString& text, int width) {
    QFont font;
    // Tries 11, 10, 9 and 8 px in turn and stops at the first that fits. If none does, the 8 px
    // font is returned and the text is wider than `width`. An empty text fits at once, at 11 px.
    for (int pixelSize = 11; pixelSize >= 8; --pixelSize) {
        font = designFont(QStringLiteral("MS Sans Serif"), pixelSize, true);
        font.setUnderline(true);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            break;
    }
    return font;
}

} // namespace

QLabel* CfgDialogUi::makeLabel(QWidget* parent, const QString& text, QPoint place) {
    auto* label = new QLabel(text, parent);
    // The size is taken once, from the text and the font inherited from the parent at this moment;
    // a later change of either needs another adjustSize.
    label->adjustSize();
    label->move(place);
    return label;
}

void CfgDialogUi::keepOutOfTabOrder(QWidget* controls) {
    // The search goes through all levels, so it also reaches the controls in the group box and the
    // inner parts of composite widgets. Those that take no focus are left alone; the others still
    // take it by a click but are skipped by the Tab key.
    for (QWidget* child : controls->findChildren<QWidget*>())
        if (child->focusPolicy() != Qt::NoFocus)
            child->setFocusPolicy(Qt::ClickFocus);
}

void CfgDialogUi::setupUi(QDialog* CfgDialog) {
    CfgDialog->setObjectName(QStringLiteral("CfgDialog"));
    CfgDialog->setWindowTitle(QStringLiteral("Einstellungen"));
    // Has to precede the setup calls: makeLabel measures its text in the font the label inherits
    // from the dialog.
    CfgDialog->setFont(designFont(QStringLiteral("MS Sans Serif"), 11));
    CfgDialog->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // Takes the "?" button off the title bar on Windows. Changing a window flag hides a window
    // already shown, so the flags are set before the dialog is.
    CfgDialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    setupLeftColumn(CfgDialog);
    setupColorGroup(CfgDialog);
    setupLinkAndButtons(CfgDialog);
    // Comes last because it reaches just the children that exist by now; a widget added later
    // keeps its own focus policy.
    keepOutOfTabOrder(CfgDialog);
}

void CfgDialogUi::setupLeftColumn(QDialog* CfgDialog) {
    // The first four rows are 22 px apart, at 7, 29, 51 and 73, and each label starts 3 px below
    // the top of its field so that the texts look level. The labels differ in x so that they end
    // close to the fields at 84.
    Label2 = makeLabel(CfgDialog, QStringLiteral("Empfindlichkeit:"), {8, 10});
    cbDigits =
        makeList(CfgDialog, {QStringLiteral("1/100"), QStringLiteral("1/10"), QStringLiteral("1")},
                 {84, 7, 62, 21});
    Label1 = makeLabel(CfgDialog, QStringLiteral("Lichtschranke:"), {12, 32});
    // Starts without entries, so its current index is -1 until items are added.
    cbPort = makeList(CfgDialog, {}, {84, 29, 62, 21});
    Label6 = makeLabel(CfgDialog, QStringLiteral("Algorithmus:"), {24, 54});
    cbAlg = makeList(CfgDialog,
                     {QStringLiteral("Ein"), QStringLiteral("Aus"), QStringLiteral("Mit Split")},
                     {84, 51, 62, 21});
    // Starts disabled, as does seLaps below; the setup enables neither.
    cbAlg->setEnabled(false);

    Label10 = makeLabel(CfgDialog, QStringLiteral("Totzeit (Sek.):"), {14, 76});
    seWait = new TSpinFloatEdit(CfgDialog);
    seWait->setGeometry(84, 73, 62, 22);

    Label7 = makeLabel(CfgDialog, QStringLiteral("Splitanzahl:"), {26, 104});
    Label7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label7->setToolTip(unlimitedHint);
    seLaps = new QSpinBox(CfgDialog);
    seLaps->setGeometry(84, 99, 62, 22);
    // 0 is a valid entry and means no limit, as the tooltip says. Without a range of its own a
    // QSpinBox would stop at 99.
    seLaps->setRange(0, 9999);
    seLaps->setToolTip(unlimitedHint);
    seLaps->setEnabled(false);

    cbTon = new QCheckBox(QStringLiteral("Ton"), CfgDialog);
    cbTon->setObjectName(QStringLiteral("cbTon"));
    cbTon->setGeometry(84, 126, 62, 20);
    cbTon->setToolTip(QStringLiteral("Ein Ton bei START, SPLIT und STOPP"));
}

void CfgDialogUi::setupColorGroup(QDialog* CfgDialog) {
    GroupBox1 = new QGroupBox(QStringLiteral("Farbe"), CfgDialog);
    GroupBox1->setGeometry(152, 0, 121, 95);
    // Places in here count from the group box's corner, not the dialog's: x 48 is 152 + 48 = 200
    // in the dialog.
    Label4 = makeLabel(GroupBox1, QStringLiteral("Fenster:"), {8, 24});
    cbColorFon = makeColorBox(GroupBox1, {48, 18, 66, 22});
    Label3 = makeLabel(GroupBox1, QStringLiteral("Ziffern:"), {12, 48});
    cbColorCifra = makeColorBox(GroupBox1, {48, 43, 66, 22});
    Label5 = makeLabel(GroupBox1, QStringLiteral("ZiffernF:"), {7, 72});
    cbColorCifraF = makeColorBox(GroupBox1, {48, 68, 66, 22});
    ColorDialog1 = new TColorDialog(CfgDialog);
}

void CfgDialogUi::setupLinkAndButtons(QDialog* CfgDialog) {
    // Not made by makeLabel, which would fit the width to the text: here the width is fixed and
    // the font is fitted to it.
    Label11 = new QLabel(CfgDialog);
    Label11->setObjectName(QStringLiteral("Label11"));
    QPalette linkColors = Label11->palette();
    linkColors.setColor(QPalette::WindowText, Qt::blue);
    Label11->setPalette(linkColors);
    Label11->setCursor(Qt::PointingHandCursor);
    // The address may be longer than its design place: it may reach to the frame.
    Label11->setGeometry(156, 104, clientWidth - 156 - 4, 13);
    // Needs the geometry set above, because the font is chosen by the label's width. With no
    // address yet, the label starts hidden.
    showSupportAddress(QString());

    OKBtn = new QPushButton(QStringLiteral("OK"), CfgDialog);
    // Enter presses the default button even while another control has the focus, so OK works
    // although Tab does not reach it.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), CfgDialog);
    placeButtons(CfgDialog, groupsTop);
}

// Can be called again with another `top`: both buttons move and the dialog's fixed height follows.
// With `top` at 150 the height is 150 + 25 + groupSpacing. The buttons must exist already.
void CfgDialogUi::placeButtons(QDialog* CfgDialog, int top) {
    constexpr int buttonHeight = 25;
    OKBtn->setGeometry(47, top, 82, buttonHeight);
    CancelBtn->setGeometry(152, top, 82, buttonHeight);
    CfgDialog->setFixedSize(clientWidth, top + buttonHeight + groupSpacing);
}

// No address, no link: a link to nowhere would only disappoint.
void CfgDialogUi::showSupportAddress(const QString& address) {
    // May be called repeatedly: the font search begins at 11 px each time, so a short address
    // after a long one is large again, and an empty one hides the label.
    Label11->setText(address);
    Label11->setToolTip(address.isEmpty() ? QString() : QStringLiteral("mailto:") + address);
    // A smaller font keeps a long address whole.
    Label11->setFont(linkFont(address, Label11->width()));
    Label11->setHidden(address.isEmpty());
}
