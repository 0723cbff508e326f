#pragma once

#include "platform/Platform.h"

#include <QList>
#include <QString>
#include <Qt>

class ObservableSettings;
class OpenRace;
class ProtocolFeed;
class ProtocolPane;
class QAction;
class QBoxLayout;
class QMenu;
class QWidget;
class RunController;
class RunProtocol;
class TimeDisplay;

// The main window's places that a feature may add to: its items in the protocol's
// pop-up menu, with a key that works anywhere in the window; its button in the top bar;
// its line below the protocol; and the run keys for a window of its own that may be in
// front during a run.
class FeatureControls {
public:
    FeatureControls(QWidget& window, QMenu& protocolMenu, QMenu& keyMenu, QWidget& topBar,
                    QBoxLayout& statusLines, QList<QAction*> runKeys, QAction& abortRun);

    // An item of the protocol's pop-up menu, below those before it, with Ctrl+`key`.
    QAction* addProtocolMenuItem(const char* objectName, const QString& caption,
                                 const QString& toolTip, Qt::Key key);
    // An item without a key, for a command about the line the menu was opened at.
    QAction* addProtocolMenuItem(const char* objectName, const QString& caption,
                                 const QString& toolTip);
    // The protocol's line (from 0) at which the pop-up menu was opened last; the window
    // tells it as it opens the menu.
    int protocolMenuLine() const { return protocolMenuLine_; }
    void setProtocolMenuLine(int line) { protocolMenuLine_ = line; }
    QWidget& topBar() const { return topBar_; }
    QBoxLayout& statusLines() const { return statusLines_; }
    // START, SPLIT and STOPP keep their keys in a window that is in front during a run.
    void giveRunKeys(QWidget& window) const;
    // The item that abandons the run going (a false start), for a menu of the race.
    QAction& abortRun() const { return abortRun_; }

private:
    QWidget& window_;
    QMenu& protocolMenu_;
    QMenu& keyMenu_;
    QWidget& topBar_;
    QBoxLayout& statusLines_;
    const QList<QAction*> runKeys_;
    QAction& abortRun_;
    bool firstItem_ = true;
    int protocolMenuLine_ = 0;
};

// What the main window shares with every feature, and nothing more.
struct FeatureContext {
    // The parent of the features' dialogs; their windows are placed beside it.
    QWidget& window;
    const Platform& platform;
    // The protocol: each line written, and once per burst the protocol read.
    ProtocolFeed& feed;
    // The pane itself, for a command that takes the protocol as it stands now.
    const ProtocolPane& pane;
    // Where a feature writes a line of its own, as the run does.
    RunProtocol& protocol;
    RunController& run;
    ObservableSettings& settings;
    // The main display, whose time a feature may show elsewhere.
    TimeDisplay& display;
    FeatureControls& controls;
    // The race file that is open, if any, and what is known of its standings.
    OpenRace& race;
};
