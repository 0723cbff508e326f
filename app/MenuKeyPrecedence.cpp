#include "app/MenuKeyPrecedence.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

MenuKeyPrecedence::MenuKeyPrecedence(QWidget* window, const QMenu* menu)
    : QObject(window), window_(window), menu_(menu) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool MenuKeyPrecedence::belongsToWindow(const QObject* object) const {
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget != nullptr && widget->window() == window_;
}

const QAction* MenuKeyPrecedence::itemFor(const QKeyEvent& key) const {
    const QKeySequence pressed(key.keyCombination());
    for (const QAction* item : menu_->actions()) {
        if (!item->shortcut().isEmpty() && item->shortcut() == pressed)
            return item;
    }
    return nullptr;
}

bool MenuKeyPrecedence::eventFilter(QObject* watched, QEvent* event) {
    const bool isKey =
        event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (!isKey || !belongsToWindow(watched))
        return false;
    const QAction* item = itemFor(*static_cast<QKeyEvent*>(event));
    if (item == nullptr)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Refusing the override lets the shortcut map run an enabled item before
        // the focused control sees the key.
        event->ignore();
        return true;
    }
    // A key press arrives only when no enabled shortcut took the key: the item is
    // disabled, and its key must reach no control.
    return !item->isEnabled();
}
