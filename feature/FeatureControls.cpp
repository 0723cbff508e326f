/*
 * Adds a feature's commands to the main window's menus and hands the window's run keys to other
 * windows. Both ways of adding an item share firstItem_, which sets the features' items apart from
 * those already in the pop-up menu.
 */
#include "feature/FeatureContext.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>
#include <utility>

FeatureControls::FeatureControls(QWidget& window, QMenu& protocolMenu, QMenu& keyMenu,
                                 QWidget& topBar, QBoxLayout& statusLines, QList<QAction*> runKeys,
                                 QAction& abortRun)
    : window_(window), protocolMenu_(protocolMenu), keyMenu_(keyMenu), topBar_(topBar),
      statusLines_(statusLines), runKeys_(std::move(runKeys)), abortRun_(abortRun) {}

// The item's key goes into the hidden menu as well: its keys come before the focused
// control's (Ctrl+E would move to the end of the name field).
QAction* FeatureControls::addProtocolMenuItem(const char* objectName, const QString& caption,
                                              const QString& toolTip, Qt::Key key) {
    // The overload without a key makes the item, so the separator is handled there for both.
    QAction* const item = addProtocolMenuItem(objectName, caption, toolTip);
    item->setShortcut(QKeySequence(Qt::CTRL | key));
    item->setShortcutContext(Qt::WindowShortcut);
    keyMenu_.addAction(item);
    // One action sits in both menus and the window, so its text, enabled state and trigger are the
    // same everywhere.
    window_.addAction(item);
    return item;
}

QAction* FeatureControls::addProtocolMenuItem(const char* objectName, const QString& caption,
                                              const QString& toolTip) {
    // True for the first item only: exchange() clears the flag as it reads it, so one separator is
    // added however many items follow.
    if (std::exchange(firstItem_, false))
        protocolMenu_.addSeparator();
    QAction* const item = protocolMenu_.addAction(caption);
    item->setObjectName(QString::fromLatin1(objectName));
    item->setToolTip(toolTip);
    return item;
}

void FeatureControls::giveRunKeys(QWidget& window) const {
    // The window gets the same actions, not copies; addActions() does not take ownership of them.
    window.addActions(runKeys_);
}
