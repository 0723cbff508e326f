/*
 * Builds the run controls, the display and the protocol pane in one plain widget and wires them to
 * the real controller and recovery objects. The constructor works from the bottom up: widgets
 * first, then the protocol objects that use the memo, then the key writer, and last the controller
 * and the recovery, which need all of these. Tests drive it by triggering the actions or moving
 * the fake clocks, and read the results back through the protocol lines, the stored stamp and
 * shownTime.
 */
#include "timing/RunWindow.h"

#include "controls/TDigit.h"
#include "settings/StampTime.h"

#include <QApplication>

namespace {

TBitBtnWithColor* makeRunButton(QWidget* parent, const QString& caption, TColor face, int left) {
    auto* button = new TBitBtnWithColor(parent);
    button->setText(caption);
    button->setColor(face);
    button->setGeometry(left, 59, 110, 46);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Being the action's parent only settles ownership; addAction is what makes the shortcut work in
// the window.
QAction* makeItem(QWidget* window, const QKeySequence& shortcut) {
    auto* item = new QAction(window);
    item->setShortcut(shortcut);
    window->addAction(item);
    return item;
}

} // namespace

RunWindow::RunWindow() {
    window.resize(800, 418);
    bSTART = makeRunButton(&window, QStringLiteral("START"), Colors::clGreen, 4);
    bLAP = makeRunButton(&window, QStringLiteral("SPLIT"), Colors::clBtnFace, 127);
    bSTOP = makeRunButton(&window, QStringLiteral("STOPP"), Colors::clBtnFace, 264);
    bRESET = makeRunButton(&window, QStringLiteral("00:00"), Colors::clBtnFace, 381);
    // This is the idle state: only START can be pressed. The matching actions are disabled below
    // as well, since a shortcut reaches the action and not the button.
    bLAP->setEnabled(false);
    bSTOP->setEnabled(false);
    bRESET->setEnabled(false);

    mStart = makeItem(&window, QKeySequence(Qt::ALT | Qt::Key_S));
    mLAP = makeItem(&window, QKeySequence(Qt::ALT | Qt::Key_L));
    mStop = makeItem(&window, QKeySequence(Qt::ALT | Qt::Key_P));
    mReset = makeItem(&window, QKeySequence(Qt::Key_Delete));
    mAbort = makeItem(&window, QKeySequence(Qt::ALT | Qt::Key_R));
    Drucker1 = makeItem(&window, QKeySequence(Qt::ALT | Qt::Key_D));
    mLAP->setEnabled(false);
    mStop->setEnabled(false);
    mReset->setEnabled(false);

    seStartN = new QSpinBox(&window);
    seStartN->setRange(1, 1000000);
    seStartN->setFocusPolicy(Qt::ClickFocus);
    editStartN = new QLineEdit(&window);
    editStartN->setGeometry(200, 3, 290, 30);
    editStartN->setFocusPolicy(Qt::ClickFocus);
    LabelNameInProtocol = new QLabel(editStartN);
    bCFG = new QPushButton(QStringLiteral("Einstellungen"), &window);
    LedSignal = new TLed(&window);
    LedSignal->setFocusPolicy(Qt::ClickFocus);
    Clock = new QTimer(&window);
    Clock->setTimerType(Qt::PreciseTimer);
    // One tick per hundredth of a second, the smallest step the display shows. The timer is not
    // started here, so an idle window does not tick.
    Clock->setInterval(10);
    sbRet = new QToolButton(&window);
    sbRet->setVisible(false);

    PanelTimerOwner = new QWidget(&window);
    PanelTimerOwner->setGeometry(0, 120, 491, 241);
    display = new TimeDisplay(PanelTimerOwner);
    Memo1 = new QPlainTextEdit(&window);
    Memo1->setGeometry(500, 40, 290, 370);

    protocol = std::make_unique<ProtocolPane>(*Memo1);
    backup = std::make_unique<ProtocolBackup>(*protocol, platform.location.directory.path() + u'/');
    feed = std::make_unique<ProtocolFeed>(*protocol);
    runProtocol = std::make_unique<PaneRunProtocol>(*protocol, *backup, *feed);
    settingsKey = std::make_unique<SettingsKeyWriter>(platform.registry, keyPath);
    protocolCommands = std::make_unique<ProtocolCommandState>(*protocol, makeProtocolCommands());
    // The struct copies the pointers, so each widget must have been created before this point.
    // Designated initialisers must also keep the order in which the members are declared.
    const RunControls controls{.bSTART = bSTART,
                               .bLAP = bLAP,
                               .bSTOP = bSTOP,
                               .bRESET = bRESET,
                               .mStart = mStart,
                               .mLAP = mLAP,
                               .mStop = mStop,
                               .mReset = mReset,
                               .mAbort = mAbort,
                               .editStartN = editStartN,
                               .seStartN = seStartN,
                               .LabelNameInProtocol = LabelNameInProtocol,
                               .bCFG = bCFG,
                               .LedSignal = LedSignal,
                               .Clock = Clock,
                               .sbRet = sbRet};
    // Controller and recovery get the same clocks, key writer and settings, so a resumed run goes
    // on with the time base and limits of a normal one. Tests may still change the settings after
    // construction, as the split limit test does.
    controller = std::make_unique<RunController>(controls, *display, *runProtocol, platform.ticks,
                                                 platform.wallClock, *settingsKey, settings);
    recovery = std::make_unique<RunRecovery>(&window, *controller, *runProtocol, platform.ticks,
                                             platform.wallClock, *settingsKey, settings);
    // Triggering the action and calling sbRetClick directly take the same path, so tests can use
    // either.
    QObject::connect(Drucker1, &QAction::triggered, recovery.get(), &RunRecovery::sbRetClick);
}

// The buttons and actions belong to the window, which deletes them. Nothing is connected to them
// here; they only give ProtocolCommandState something to work on.
ProtocolCommandControls RunWindow::makeProtocolCommands() {
    const auto action = [this] { return new QAction(&window); };
    const auto button = [this] { return new QToolButton(&window); };
    return ProtocolCommandControls{.sbCLS = button(),
                                   .sbSave = button(),
                                   .Selectall1 = action(),
                                   .CopytoClipboard1 = action(),
                                   .exportexcel1 = action(),
                                   .bExcel = button(),
                                   .exporttoWord1 = action(),
                                   .bWord = button()};
}

void RunWindow::showActive() {
    window.show();
    QApplication::setActiveWindow(&window);
}

// Relies on digits() listing row 1 at 0 to 7 and row 2 at 8 to 15, each from the tens of hours
// down to the hundredths. At 91,500 ms the digits 0 0 0 1 3 1 5 0 become "00:01.31,50". A row
// other than 1 reads the second row, and colours are ignored.
QString RunWindow::shownTime(int row) const {
    const auto digits = display->digits();
    const std::size_t first = row == 1 ? 0 : 8;
    const auto pair = [&](std::size_t index) {
        return QString::number(digits[first + index]->value()) +
               QString::number(digits[first + index + 1]->value());
    };
    return pair(0) + u':' + pair(2) + u'.' + pair(4) + u',' + pair(6);
}
