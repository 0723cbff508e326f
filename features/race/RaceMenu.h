#pragma once

class QAction;
class QMenu;
class QPushButton;
class QWidget;

// The race's button and its menu: its file, its data, the start list, the runs, the
// statuses and the corrections. Its items are disabled until a race is open, but for
// making or opening one.
struct RaceMenu {
    QPushButton* button;
    QMenu* menu;
    QAction *newRace, *openRace, *closeRace, *raceData, *startList, *importStartList, *firstRun,
        *secondRun, *setStatus, *liftStatus, *correctTime;
};

// Builds the button in the top bar, between the logo and the date; `abortRun` is listed
// among the runs.
RaceMenu BuildRaceMenu(QWidget& topBar, QAction& abortRun);
