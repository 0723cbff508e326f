/*
 * Lets the operator pick a screen from a list of captions and maps the chosen caption back to its
 * screen by position, so ScreenNames() must keep the order of the screens.
 */
#include "display/ScreenChoice.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QScreen>

QStringList ScreenNames(const QList<QScreen*>& screens) {
    QStringList names;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QSize size = screens[i]->size();
        names << QStringLiteral("%1: %2 (%3 × %4)")
                     .arg(i + 1)
                     .arg(screens[i]->name())
                     .arg(size.width())
                     .arg(size.height());
    }
    return names;
}

QScreen* ChooseScreen(QWidget* parent, const QString& pickedLast) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    // value(0) yields null instead of failing when the list is empty.
    if (screens.size() <= 1)
        return screens.value(0);
    // Stays at the first screen when no name matches the one picked last.
    int offered = 0;
    for (qsizetype i = 0; i < screens.size(); ++i)
        if (screens[i]->name() == pickedLast)
            offered = static_cast<int>(i);
    bool ok = false;
    const QStringList names = ScreenNames(screens);
    const QString picked = QInputDialog::getItem(parent, QStringLiteral("Anzeigetafel"),
                                                 QStringLiteral("Bildschirm für die Anzeigetafel:"),
                                                 names, offered, false, &ok);
    if (!ok)
        return nullptr;
    // The leading number makes each caption unique, so two monitors of the same name and size are
    // still told apart.
    return screens.value(names.indexOf(picked));
}
