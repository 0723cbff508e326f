/*
 * Builds the main window's widgets once, at fixed pixel places, and keeps pointers to them in the
 * struct for other code to use; no signal is connected here. setupUi makes the nested panels from
 * the outside in and hands each to a setup method that fills it, with the font set first because
 * labels size themselves by it. Qt's parent links own the widgets, so the struct deletes nothing.
 * Spare room goes to the layouts' stretches; controls at absolute places stay put, except the two
 * that RightAnchor moves. The hidden menu, made last, holds the keyboard shortcuts.
 */
#include "app/MainWindowUi.h"

#include "app/ToolIcons.h"
#include "controls/ColorConversion.h"
#include "controls/DesignFont.h"
#include "controls/MnemonicLabel.h"
#include "controls/NoteBalloon.h"
#include "controls/TBitBtnWithColor.h"
#include "controls/TLed.h"
#include "controls/WindowFrame.h"
#include "timing/TimeDisplay.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Outside the frame.
constexpr QSize designSize(800, 418);

// Keeps a child at a fixed distance from its parent's right edge, as an anchored
// control does when the window grows.
class RightAnchor final : public QObject {
public:
    // Owned by the child through its QObject parent, so it goes when the child does and callers
    // keep no pointer. The child must already have a parent widget and must keep it: the filter is
    // installed on that one parent only.
    RightAnchor(QWidget* child, int rightMargin)
        : QObject(child), child_(child), rightMargin_(rightMargin) {
        child->parentWidget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The parent already has its new width when this event arrives. For the date panel, 222 px
        // wide with margin 0, a parent of 1000 px gives x = 1000 - 0 - 222 = 778; y stays as it
        // was. The base class returns false, so the parent still handles its own resize.
        if (event->type() == QEvent::Resize) {
            const QWidget* parent = child_->parentWidget();
            child_->move(parent->width() - rightMargin_ - child_->width(), child_->y());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* child_;
    int rightMargin_;
};

// Changes one colour in a copy of the widget's palette, so the other roles stay as they were. With
// no colour group named, the colour holds for active, inactive and disabled alike. A Window colour
// needs autoFillBackground on a plain widget or label to be painted, so callers that set one
// switch that on too.
void setColorRole(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

// Takes no focus, so a click leaves the cursor in the number or name field. The hint only names a
// shortcut; the key itself belongs to an item in setupHiddenMenu, and the two texts must be
// changed together.
QPushButton* makePushButton(QWidget* parent, const QString& text, const QString& hint,
                            QRect place) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(place);
    button->setToolTip(hint);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The size is taken once, from the text and the font inherited at this moment, so the parent's
// font must be set before. The place is the top left corner even with rightAligned, which aligns
// the text only within the label's own box.
QLabel* makeLabel(QWidget* parent, const QString& text, QPoint place, bool rightAligned = false) {
    auto* label = new QLabel(text, parent);
    label->adjustSize();
    label->move(place);
    if (rightAligned)
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel* makeMnemonicLabel(QWidget* parent, const QString& text, QPoint place) {
    auto* label = new MnemonicLabel(text, parent);
    label->adjustSize();
    label->move(place);
    return label;
}

// Starts without focus like the other buttons; setupRunPanel then opens the four run buttons to
// the Tab key. The font is set here because these buttons need a larger one than the panel hands
// down.
TBitBtnWithColor* makeRunButton(QWidget* parent, const QString& text, const QString& hint,
                                QRect place, TColor face, const QColor& textColor) {
    auto* button = new TBitBtnWithColor(parent);
    button->setText(text);
    button->setGeometry(place);
    button->setToolTip(hint);
    button->setFont(designFont(QStringLiteral("Arial"), 24, true));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setColor(face);
    setColorRole(button, QPalette::ButtonText, textColor);
    return button;
}

// Only the left edge varies: a 36 px square at y = 3 ends at 39, inside the 41 px bar. Callers
// step by 43 px, which leaves 7 px between neighbours.
QToolButton* makeToolButton(QWidget* parent, int left, const QString& hint, const QIcon& icon) {
    auto* button = new QToolButton(parent);
    button->setGeometry(left, 3, 36, 36);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setIconSize(QSize(28, 28));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The logo: each word twice, a black copy and a coloured one 2 px left and 1 px up,
// then a short suffix in the default colour.
void addLogo(QWidget* parent) {
    const QFont logoFont = designFont(QStringLiteral("Arial"), 27, true);
    auto word = [&](const char* name, const QString& text, QPoint place, const QColor& color) {
        auto* label = new QLabel(text, parent);
        label->setObjectName(QString::fromLatin1(name));
        label->setFont(logoFont);
        label->adjustSize();
        label->move(place);
        setColorRole(label, QPalette::WindowText, color);
    };
    // The black copy is made before the coloured one because later siblings are drawn over earlier
    // ones; swapped, the shadow would cover the word.
    word("Label1", QStringLiteral("Kron"), {272, 1}, Qt::black);
    word("Label8", QStringLiteral("Kron"), {270, 0}, Qt::red);
    word("Label2", QStringLiteral("alt"), {342, 1}, Qt::black);
    word("Label5", QStringLiteral("alt"), {340, 0}, QColor(0, 160, 0));
    auto* suffix = new QLabel(QStringLiteral("3.0"), parent);
    suffix->setObjectName(QStringLiteral("Label6"));
    suffix->setFont(designFont(QStringLiteral("Arial"), 16, true));
    suffix->adjustSize();
    suffix->move(392, 10);
}

} // namespace

void MainWindowUi::setupUi(QMainWindow* FormMain) {
    FormMain->setObjectName(QStringLiteral("FormMain"));
    FormMain->setWindowTitle(QStringLiteral("Kronalt  3.0"));
    // The starting size is also the smallest, so the window can only grow and the absolutely
    // placed controls keep the room they were laid out for. designSize includes the frame, hence
    // the conversion to a client size.
    FormMain->setMinimumSize(ClientSizeForOuter(designSize));
    FormMain->resize(ClientSizeForOuter(designSize));
    FormMain->setFont(designFont(QStringLiteral("MS Sans Serif"), 11, false));

    auto* central = new QWidget(FormMain);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel1 = new QWidget(central);
    Panel1->setFixedHeight(33);
    // Set before setupTopBar, whose buttons inherit it. The same order holds for PanelLeft below,
    // where makeLabel measures its text with the inherited font.
    Panel1->setFont(designFont(QStringLiteral("MS Sans Serif"), 16, true));
    column->addWidget(Panel1);
    setupTopBar(Panel1);

    auto* Panel2 = new QFrame(central);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* columns = new QHBoxLayout(Panel2);
    columns->setContentsMargins(1, 1, 1, 1);
    columns->setSpacing(0);
    // The stretch of 1 gives this panel all extra height, as the top bar has a fixed one.
    column->addWidget(Panel2, 1);

    PanelLeft = new QWidget(Panel2);
    // Matches the width the run panel's controls are placed for. Extra window width goes to
    // Panel3, which has the only stretch in this row.
    PanelLeft->setFixedWidth(491);
    PanelLeft->setFont(designFont(QStringLiteral("Arial"), 19, true));
    // A click on the free area of this column takes the focus, and so ends typing in a field or in
    // the protocol.
    PanelLeft->setFocusPolicy(Qt::ClickFocus);
    columns->addWidget(PanelLeft);
    setupDisplayColumn(PanelLeft);

    auto* Panel3 = new QWidget(Panel2);
    columns->addWidget(Panel3, 1);
    setupProtocolColumn(Panel3);

    FormMain->setCentralWidget(central);
    // Made last, so that it is drawn over the panels.
    NoteModus = new NoteBalloon(central);
    setupHiddenMenu(FormMain);
}

void MainWindowUi::setupTopBar(QWidget* parent) {
    bCFG = makePushButton(parent, QStringLiteral("Einstellungen"), QStringLiteral("Alt+E"),
                          {4, 4, 120, 26});
    bHelp =
        makePushButton(parent, QStringLiteral("Hilfe"), QStringLiteral("Alt+I"), {128, 4, 51, 26});
    bBeenden = makePushButton(parent, QStringLiteral("Beenden"), QStringLiteral("Alt+B"),
                              {185, 4, 80, 26});
    addLogo(parent);

    PanelDate = new QLabel(QStringLiteral("00:00"), parent);
    PanelDate->setObjectName(QStringLiteral("PanelDate"));
    // Placed for the design width, x = 800 - 222 = 578; the RightAnchor below corrects x at each
    // resize of the bar, so only y, width and height last.
    PanelDate->setGeometry(designSize.width() - 222, 0, 222, 32);
    PanelDate->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelDate->setLineWidth(2);
    PanelDate->setAlignment(Qt::AlignCenter);
    PanelDate->setFont(designFont(QStringLiteral("Arial Narrow"), 24, false));
    PanelDate->setAutoFillBackground(true);
    setColorRole(PanelDate, QPalette::Window, Qt::black);
    setColorRole(PanelDate, QPalette::WindowText, Colors::toQColor(Colors::clSilver));
    new RightAnchor(PanelDate, 0);
}

void MainWindowUi::setupDisplayColumn(QWidget* parent) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PanelTimerOwner = new QWidget(parent);
    PanelTimerOwner->setFixedSize(491, 241);
    // Set on the owner, from which child widgets inherit the palette colours they do not set
    // themselves.
    setColorRole(PanelTimerOwner, QPalette::WindowText, Qt::yellow);
    layout->addWidget(PanelTimerOwner);
    PanelTimer = new TimeDisplay(PanelTimerOwner);

    Panel6 = new QWidget(parent);
    Panel6->setFixedHeight(109);
    layout->addWidget(Panel6);
    // Takes the height left below the display (241 px) and the run panel (109 px), so both stay at
    // the top when the window grows.
    layout->addStretch(1);
    setupRunPanel(Panel6);
}

// Lays out three rows by hand: number and name at y = 3, lamps and mode at about 35, buttons from
// 59 to 105. There is no layout to push things apart, so a wider control or a longer text must be
// checked against its right neighbour and the limits of 491 by 109 px.
void MainWindowUi::setupRunPanel(QWidget* parent) {
    Label12 = makeLabel(parent, QStringLiteral("Nr.:"), {6, 7}, true);
    seStartN = new QSpinBox(parent);
    seStartN->setGeometry(42, 3, 89, 32);
    seStartN->setToolTip(QStringLiteral("Nummer"));
    // A spin box clamps to its range, so neither typing nor setValue can yield a number below 1 or
    // above 1000000. The range comes before the value because the default one ends at 99.
    seStartN->setRange(1, 1000000);
    seStartN->setValue(1);
    seStartN->setFocusPolicy(Qt::StrongFocus);
    Label3 = makeLabel(parent, QStringLiteral("Name:"), {139, 7});
    editStartN = new QLineEdit(parent);
    editStartN->setGeometry(200, 3, 290, 30);
    editStartN->setToolTip(QStringLiteral("Nummer oder Name"));
    editStartN->setFocusPolicy(Qt::StrongFocus);
    // Small, in the field's right end, in the colour of the barrier's reason: the
    // field is as wide as the column and has no neighbour to the right.
    LabelNameInProtocol = new QLabel(editStartN);
    LabelNameInProtocol->setObjectName(QStringLiteral("LabelNameInProtocol"));
    LabelNameInProtocol->setFont(designFont(QStringLiteral("Arial"), 11, true));
    LabelNameInProtocol->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A name is free text: without this, a label guesses the format and could take something like
    // <b> for markup.
    LabelNameInProtocol->setTextFormat(Qt::PlainText);
    setColorRole(LabelNameInProtocol, QPalette::WindowText, QColor(170, 0, 0));
    // A child takes its parent's foreground role, the field's text colour, unless told.
    LabelNameInProtocol->setForegroundRole(QPalette::WindowText);
    // Hidden explicitly, or it would appear together with the field when the window is shown.
    LabelNameInProtocol->hide();

    Label9 = makeLabel(parent, QStringLiteral("Signal:"), {34, 35}, true);
    LedSignal = new TLed(parent);
    LedSignal->move(107, 39);
    LedSignal->setFocusPolicy(Qt::ClickFocus);
    LabelGesperrt = makeLabel(parent, QStringLiteral("Gesperrt"), {128, 35});
    // makeLabel fitted the box to "Gesperrt"; the minimum keeps room for another text of up to 100
    // px. LabelModus gets 70 px for the same reason.
    LabelGesperrt->setMinimumWidth(100);
    // The underlined M stands for Alt+M, the key of Modus1 in setupHiddenMenu.
    LabelMadus2 = makeMnemonicLabel(parent, QStringLiteral("&Modus:"), {305, 35});
    LabelMadus2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LedModus = new TLed(parent);
    LedModus->move(383, 39);
    // The first mode shown is Hand with H underlined, and Alt+H is the key of Auto1. A text set
    // later must keep this crossing, or the label would name the wrong key.
    LabelModus = makeMnemonicLabel(parent, QStringLiteral("&Hand"), {408, 35});
    LabelModus->setMinimumWidth(70);
    // Says in a few words why the barrier gives no commands; small, so that it
    // fits between the lock label and "Modus:".
    LabelModeReason = new QLabel(parent);
    LabelModeReason->setGeometry(226, 34, 76, 24);
    LabelModeReason->setFont(designFont(QStringLiteral("Arial"), 11, true));
    LabelModeReason->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The box is only 76 px wide, so a reason of several words needs its second line.
    LabelModeReason->setWordWrap(true);
    setColorRole(LabelModeReason, QPalette::WindowText, QColor(170, 0, 0));

    const QColor white(Qt::white);
    // The four buttons fill the row with 7 px between them: 4 + 116 = 120, then 127 to 257, 264 to
    // 374 and 381 to 489. Widening one means moving those to its right.
    bSTART = makeRunButton(parent, QStringLiteral("START"), QStringLiteral("Alt+S"),
                           {4, 59, 116, 46}, Colors::clGreen, white);
    bLAP = makeRunButton(parent, QStringLiteral("SPLIT"), QStringLiteral("Alt+L"),
                         {127, 59, 130, 46}, Colors::clBtnFace, Qt::black);
    bSTOP = makeRunButton(parent, QStringLiteral("STOPP"), QStringLiteral("Alt+P"),
                          {264, 59, 110, 46}, Colors::clBtnFace, white);
    bRESET = makeRunButton(parent, QStringLiteral("00:00"), QStringLiteral("Entf"),
                           {381, 59, 108, 46}, Colors::clBtnFace, white);
    // Only START can be used at first. mLAP, mStop and mReset start disabled in setupHiddenMenu as
    // well, so button and shortcut agree; whoever changes one has to change the other.
    bLAP->setEnabled(false);
    bSTOP->setEnabled(false);
    bRESET->setEnabled(false);

    // Tab goes from the number to the name and on to the run buttons (a click on them
    // still takes no focus away from the fields); everything else is left to the mouse.
    QWidget* const tabOrder[] = {seStartN, editStartN, bSTART, bLAP, bSTOP, bRESET};
    // Replaces the NoFocus from makeRunButton: TabFocus lets the keyboard in but still ignores
    // clicks.
    for (TBitBtnWithColor* button : {bSTART, bLAP, bSTOP, bRESET})
        button->setFocusPolicy(Qt::TabFocus);
    // Each call puts the second widget right after the first, so the pairs must run from front to
    // back: number to name, name to START, and so on, five calls for six widgets.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

// Stacks the tool bar, the protocol pane and the status lines. The status lines start hidden, and
// a layout gives hidden widgets no room, so the pane has the whole height until one of them is
// shown and pushes its lower edge up.
void MainWindowUi::setupProtocolColumn(QWidget* parent) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel4 = new QWidget(parent);
    Panel4->setFixedHeight(41);
    Panel4->setToolTip(QStringLiteral("Protokoll"));
    Panel4->setAutoFillBackground(true);
    setColorRole(Panel4, QPalette::Window, Colors::toQColor(Colors::clBtnShadow));
    layout->addWidget(Panel4);

    sbCLS = makeToolButton(Panel4, 4, QStringLiteral("Neues Protokoll"), ToolIcons::newProtocol());
    sbLoad = makeToolButton(Panel4, 47, QStringLiteral("Protokoll öffnen"), ToolIcons::open());
    sbSave =
        makeToolButton(Panel4, 90, QStringLiteral("Protokoll speichern unter"), ToolIcons::save());
    bWord = makeToolButton(Panel4, 133, QStringLiteral("In MS Word"), ToolIcons::word());
    bExcel = makeToolButton(Panel4, 176, QStringLiteral("In MS Excel"), ToolIcons::excel());
    bDelete = makeToolButton(Panel4, 219, QStringLiteral("Datei löschen"), ToolIcons::deleteFile());
    sbRet = makeToolButton(Panel4, 261, QStringLiteral("Erneuern timer"), ToolIcons::resumeRun());
    // Disabled from the start, while the popup menu's two export items stay enabled here.
    bWord->setEnabled(false);
    bExcel->setEnabled(false);
    sbRet->setVisible(false);
    // The left edge of 261 given above holds only until the bar's first resize. In a bar of 307 px
    // the button then stands at 307 - 8 - 36 = 263; it is moved while hidden too, so it appears in
    // the right place.
    new RightAnchor(sbRet, 8);

    Memo1 = new QPlainTextEdit(parent);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFont(designFont(QStringLiteral("Courier New"), 13, false));
    // One protocol line stays one line on the screen. With the horizontal bar off as well, a line
    // wider than the pane runs out of sight at the right.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setWordWrapMode(QTextOption::NoWrap);
    // Shown even for a short protocol, so the text area does not change its width when the lines
    // outgrow the pane.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setFocusPolicy(Qt::ClickFocus);
    // Qt now emits customContextMenuRequested instead of opening the standard edit menu, which
    // leaves the right click to PopupMenuProtokol.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(Memo1, 1);

    // Why the backup file could not be written, in red below the protocol; hidden while
    // the backup is fine. Never a message box: during a run it would catch the next click.
    // While an interrupted run can be resumed, which one and how; hidden otherwise.
    LabelResumable = new QLabel(parent);
    LabelResumable->setObjectName(QStringLiteral("LabelResumable"));
    // Wrapping lets a long message grow downwards; otherwise its full width would count as the
    // least width of this column.
    LabelResumable->setWordWrap(true);
    LabelResumable->setTextFormat(Qt::PlainText);
    LabelResumable->setAutoFillBackground(true);
    setColorRole(LabelResumable, QPalette::Window, Qt::black);
    setColorRole(LabelResumable, QPalette::WindowText, Qt::yellow);
    LabelResumable->setVisible(false);
    layout->addWidget(LabelResumable);

    LabelBackupStatus = new QLabel(parent);
    LabelBackupStatus->setObjectName(QStringLiteral("LabelBackupStatus"));
    // The three status lines share these settings: wrapped, and in plain text so that file names
    // and system messages appear letter by letter.
    LabelBackupStatus->setWordWrap(true);
    LabelBackupStatus->setTextFormat(Qt::PlainText);
    LabelBackupStatus->setAutoFillBackground(true);
    setColorRole(LabelBackupStatus, QPalette::Window, Qt::red);
    setColorRole(LabelBackupStatus, QPalette::WindowText, Qt::white);
    LabelBackupStatus->setVisible(false);
    layout->addWidget(LabelBackupStatus);

    // One line, no question: the operator can copy the file's name from it.
    LabelProtocolKept = new QLabel(parent);
    LabelProtocolKept->setObjectName(QStringLiteral("LabelProtocolKept"));
    LabelProtocolKept->setWordWrap(true);
    LabelProtocolKept->setTextFormat(Qt::PlainText);
    LabelProtocolKept->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelProtocolKept->setVisible(false);
    layout->addWidget(LabelProtocolKept);

    // Features add their lines below these.
    ProtocolStatusLines = layout;

    // Owned by the pane. Its actions get no shortcuts here.
    PopupMenuProtokol = new QMenu(Memo1);
    Selectall1 = PopupMenuProtokol->addAction(QStringLiteral("Alles markieren"));
    mCut = PopupMenuProtokol->addAction(QStringLiteral("Ausschneiden"));
    CopytoClipboard1 = PopupMenuProtokol->addAction(QStringLiteral("Kopieren"));
    PopupMenuProtokol->addSeparator();
    exporttoWord1 = PopupMenuProtokol->addAction(QStringLiteral("Datei in MS Word konvertieren"));
    exportexcel1 = PopupMenuProtokol->addAction(QStringLiteral("Datei in MS Excel konvertieren"));
    // A QMenu does not show its actions' tool tips unless told to.
    PopupMenuProtokol->setToolTipsVisible(true);
}

void MainWindowUi::setupHiddenMenu(QMainWindow* FormMain) {
    // Never shown: a menu bar to hold it would only cost start-up (its extension
    // button's icon is loaded and decoded at once).
    HideMenu1 = new QMenu(QStringLiteral("HideMenu"), FormMain);

    // Makes one item, in the menu and in the window. Both are needed: the window's list makes the
    // shortcut work, while MenuKeyPrecedence searches the menu's own actions for a pressed key.
    // The object name equals the member's name, so the action can be found by it.
    auto item = [&](const char* name, const QString& caption, const QKeySequence& shortcut) {
        QAction* action = HideMenu1->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        // The key works wherever the focus is in the active window, not just in one control.
        action->setShortcutContext(Qt::WindowShortcut);
        // Added to the window as well: the menu is never shown, and only the
        // window's own actions are sure to see its keys.
        FormMain->addAction(action);
        return action;
    };
    const auto alt = [](Qt::Key key) { return QKeySequence(Qt::ALT | key); };

    mStart = item("mStart", QStringLiteral("Start"), alt(Qt::Key_S));
    mLAP = item("mLAP", QStringLiteral("Sp&lit"), alt(Qt::Key_L));
    mStop = item("mStop", QStringLiteral("Sto&pp"), alt(Qt::Key_P));
    // A key without Alt, which a text field would normally use to delete a character.
    // MenuKeyPrecedence decides for the menu, even while mReset is disabled: then the key does
    // nothing at all.
    mReset = item("mReset", QStringLiteral("0,00"), QKeySequence(Qt::Key_Delete));
    // A false start: the run ends without a time and the same number starts again.
    mAbort = item("mAbort", QStringLiteral("Abb&ruch"), alt(Qt::Key_R));
    HideMenu1->addSeparator();
    // The letters are crossed on purpose: the mode label shows the current mode,
    // and Alt with its underlined letter selects the other one.
    Auto1 = item("Auto1", QStringLiteral("&Auto"), alt(Qt::Key_H));
    Hand1 = item("Hand1", QStringLiteral("&Hand"), alt(Qt::Key_A));
    EinstellunGen1 = item("EinstellunGen1", QStringLiteral("&Einstellungen"), alt(Qt::Key_E));
    Hilfe1 = item("Hilfe1", QStringLiteral("H&ilfe"), alt(Qt::Key_I));
    Drucker1 = item("Drucker1", QStringLiteral("&Drucker"), alt(Qt::Key_D));
    Beenden1 = item("Beenden1", QStringLiteral("&Beenden"), alt(Qt::Key_B));
    mHilfe = item("mHilfe", QStringLiteral("Hilfe"), QKeySequence(Qt::Key_F1));
    Modus1 = item("Modus1", QStringLiteral("Modus"), alt(Qt::Key_M));

    // No run is going yet, so only mStart is open among the run commands. Qt does not trigger a
    // disabled action by its shortcut.
    mLAP->setEnabled(false);
    mStop->setEnabled(false);
    mReset->setEnabled(false);
    mAbort->setEnabled(false);
}
