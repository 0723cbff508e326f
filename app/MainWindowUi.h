#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

class NoteBalloon;
class QBoxLayout;
class TBitBtnWithColor;
class TLed;
class TimeDisplay;

// The controls of the main window, built at their design places and sizes, the way
// a form designer's generated code would. Behaviour lives elsewhere.
struct MainWindowUi {
    explicit MainWindowUi(QMainWindow* FormMain) { setupUi(FormMain); }
    void setupUi(QMainWindow* FormMain);

    // Top bar.
    QWidget* Panel1;
    QPushButton *bCFG, *bHelp, *bBeenden;
    QLabel* PanelDate;

    // Display column.
    QWidget* PanelLeft;
    QWidget* PanelTimerOwner;
    TimeDisplay* PanelTimer;

    // Run entry and run buttons.
    QWidget* Panel6;
    QSpinBox* seStartN;
    QLineEdit* editStartN;
    // Inside the name field: the name as the protocol stores it, when that differs.
    QLabel* LabelNameInProtocol;
    TLed *LedSignal, *LedModus;
    QLabel *Label12, *Label3, *Label9, *LabelGesperrt, *LabelMadus2, *LabelModus;
    // Why the light barrier is not working, beside "Modus:"; empty while it is.
    QLabel* LabelModeReason;
    // Says at the mode lamp why Auto cannot be chosen.
    NoteBalloon* NoteModus;
    TBitBtnWithColor *bSTART, *bLAP, *bSTOP, *bRESET;

    // Protocol column.
    QWidget* Panel4;
    QToolButton *sbCLS, *sbLoad, *sbSave, *bWord, *bExcel, *bDelete, *sbRet;
    QPlainTextEdit* Memo1;
    QLabel* LabelBackupStatus;
    // Which interrupted run can be resumed, while one can.
    QLabel* LabelResumable;
    // Where the protocol that New or Open replaced was kept; hidden until then.
    QLabel* LabelProtocolKept;
    // The lines below the protocol, to which features add their own.
    QBoxLayout* ProtocolStatusLines;
    QMenu* PopupMenuProtokol;
    QAction *Selectall1, *CopytoClipboard1, *mCut, *exportexcel1, *exporttoWord1;

    // The hidden menu: its items exist only for their shortcuts.
    QMenu* HideMenu1;
    QAction *mStart, *mLAP, *mStop, *mReset, *mAbort, *Auto1, *Hand1, *EinstellunGen1, *Hilfe1,
        *Drucker1, *Beenden1, *mHilfe, *Modus1;

private:
    void setupTopBar(QWidget* parent);
    void setupDisplayColumn(QWidget* parent);
    void setupRunPanel(QWidget* parent);
    void setupProtocolColumn(QWidget* parent);
    void setupHiddenMenu(QMainWindow* FormMain);
};
