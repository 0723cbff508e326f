/*
 * Builds the button and its menu once and hands back plain pointers, which callers use to connect,
 * check and enable the items; no item is connected here. Qt's parents own what is made: the top
 * bar owns the button, the button the menu, the menu its items. So the returned struct owns
 * nothing, and its pointers last only as long as the top bar.
 */
#include "features/race/RaceMenu.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

RaceMenu BuildRaceMenu(QWidget& topBar, QAction& abortRun) {
    RaceMenu m{};
    m.button = new QPushButton(QStringLiteral("Rennen"), &topBar);
    m.button->setObjectName(QStringLiteral("raceButton"));
    m.button->setGeometry(470, 4, 90, 26);
    m.button->setCursor(Qt::PointingHandCursor);
    m.button->setFocusPolicy(Qt::NoFocus);
    m.button->setToolTip(QStringLiteral("Rennen: Startliste, Durchgänge, Status"));
    m.menu = new QMenu(m.button);
    m.button->setMenu(m.menu);
    const auto item = [&m](const char* name, const QString& caption) {
        QAction* action = m.menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    m.newRace = item("newRace", QStringLiteral("&Neues Rennen …"));
    m.openRace = item("openRace", QStringLiteral("Rennen ö&ffnen …"));
    m.closeRace = item("closeRace", QStringLiteral("Rennen s&chließen"));
    m.raceData = item("raceData", QStringLiteral("Renn&daten …"));
    m.menu->addSeparator();
    m.startList = item("startList", QStringLiteral("&Startliste …"));
    m.importStartList = item("importStartList", QStringLiteral("Startliste &importieren …"));
    m.menu->addSeparator();
    m.firstRun = item("firstRun", QStringLiteral("&1. Durchgang"));
    m.secondRun = item("secondRun", QStringLiteral("&2. Durchgang"));
    // No action group joins the two here, so checking one run does not by itself uncheck the
    // other.
    for (QAction* run : {m.firstRun, m.secondRun})
        run->setCheckable(true);
    // Listing an action does not take ownership of it: `abortRun` must be kept alive by the
    // caller.
    m.menu->addAction(&abortRun);
    m.setStatus = item("setStatus", QStringLiteral("S&tatus setzen (DNS, DNF, DSQ) …"));
    m.liftStatus = item("liftStatus", QStringLiteral("Status &aufheben …"));
    m.correctTime = item("correctTime", QStringLiteral("&Zeit korrigieren …"));
    // `abortRun` is left out, as its enabled state is not set here.
    for (QAction* needsRace : {m.closeRace, m.raceData, m.startList, m.importStartList, m.firstRun,
                               m.secondRun, m.setStatus, m.liftStatus, m.correctTime})
        needsRace->setEnabled(false);
    return m;
}
