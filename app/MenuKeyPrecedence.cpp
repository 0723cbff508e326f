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

bool MenuKeyPrecedence::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride || !belongsToWindow(watched))
        return false;
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const QAction* item : menu_->actions()) {
        if (!item->shortcut().isEmpty() && item->shortcut() == pressed) {
            // Refusing the override lets the shortcut map handle the key: it runs an
            // enabled item and swallows the key of a disabled one.
            event->ignore();
            return true;
        }
    }
    return false;
}
