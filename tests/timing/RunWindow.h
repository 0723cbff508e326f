#pragma once

#include "app/PaneRunProtocol.h"
#include "controls/TBitBtnWithColor.h"
#include "controls/TLed.h"
#include "protocol/ProtocolBackup.h"
#include "protocol/ProtocolCommandState.h"
#include "protocol/ProtocolPane.h"
#include "settings/Settings.h"
#include "settings/SettingsKeyWriter.h"
#include "settings/StampTime.h"
#include "support/FakePlatform.h"
#include "timing/RunController.h"
#include "timing/RunRecovery.h"
#include "timing/TimeDisplay.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <memory>

// The run part of the main window on its own: the run controls, the display and
// the protocol pane in a plain widget, driven by fake time and a fake registry.
class RunWindow {
public:
    static inline const QString keyPath = QStringLiteral("\\Software\\Kronalt");

    RunWindow();
    RunWindow(const RunWindow&) = delete;
    RunWindow& operator=(const RunWindow&) = delete;

    // Shows the window and makes it the active one, which shortcuts need.
    void showActive();

    QStringList protocolLines() const { return protocol->lines(); }
    // Row 1 or 2 of the display as "hh:mm.ss,hh", read from its digits.
    QString shownTime(int row) const;
    // The stamp on disk once the key writer has done what it was given.
    std::optional<double> storedStamp() {
        settingsKey->waitUntilIdle();
        return ReadStampTime(platform.registry, keyPath);
    }

    FakePlatform platform;
    Settings settings;
    QWidget window;

    TBitBtnWithColor *bSTART, *bLAP, *bSTOP, *bRESET;
    QAction *mStart, *mLAP, *mStop, *mReset, *mAbort, *Drucker1;
    QLineEdit* editStartN;
    QLabel* LabelNameInProtocol;
    QSpinBox* seStartN;
    QPushButton* bCFG;
    TLed* LedSignal;
    QTimer* Clock;
    QToolButton* sbRet;
    QWidget* PanelTimerOwner;
    TimeDisplay* display;
    QPlainTextEdit* Memo1;

    std::unique_ptr<ProtocolPane> protocol;
    std::unique_ptr<ProtocolBackup> backup;
    std::unique_ptr<ProtocolFeed> feed;
    std::unique_ptr<PaneRunProtocol> runProtocol;
    // After the backup: it waits for it, so it ends first.
    std::unique_ptr<SettingsKeyWriter> settingsKey;
    std::unique_ptr<ProtocolCommandState> protocolCommands;
    std::unique_ptr<RunController> controller;
    std::unique_ptr<RunRecovery> recovery;

private:
    ProtocolCommandControls makeProtocolCommands();
};
