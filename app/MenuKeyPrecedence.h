#pragma once

#include <QObject>

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;

// Gives the hidden menu's shortcuts precedence over the focused control, as a
// window menu has: a key that matches an item's shortcut goes to the menu even when
// an edit control would take it (Del in the protocol pane), and the key of a
// disabled item is swallowed there, reaching no control at all.
class MenuKeyPrecedence final : public QObject {
    Q_OBJECT
public:
    MenuKeyPrecedence(QWidget* window, const QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool belongsToWindow(const QObject* object) const;
    const QAction* itemFor(const QKeyEvent& key) const;

    QWidget* window_;
    const QMenu* menu_;
};
