#pragma once

#include <QObject>

class ProtocolCommandState;
class QAction;
class QMenu;
class QPlainTextEdit;

// The edit items of the pane's popup menu. The main window owns them.
struct ProtocolEditControls {
    QPlainTextEdit* Memo1;
    QMenu* PopupMenuProtokol;
    QAction* Selectall1;
    QAction* mCut;
    QAction* CopytoClipboard1;
};

// Select all, cut and copy in the protocol pane, and the popup menu's refresh of the
// protocol commands' state as it opens.
class ProtocolEditCommands final : public QObject {
    Q_OBJECT
public:
    ProtocolEditCommands(const ProtocolEditControls& controls, ProtocolCommandState& commandState,
                         QObject* parent);

    void Selectall1Click();
    void mCutClick();
    void CopytoClipboard1Click();
    void PopupMenuProtokolPopup();

private:
    const ProtocolEditControls controls_;
    ProtocolCommandState& commandState_;
};
