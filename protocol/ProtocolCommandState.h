#pragma once

#include <QObject>

class QAbstractButton;
class QAction;
class ProtocolPane;

// The commands whose enabled state follows the protocol pane. The main window owns
// them; the open, delete and cut commands are never disabled and so are not listed.
struct ProtocolCommandControls {
    QAbstractButton* sbCLS;
    QAbstractButton* sbSave;
    QAction* Selectall1;
    QAction* CopytoClipboard1;
    QAction* exportexcel1;
    QAbstractButton* bExcel;
    QAction* exporttoWord1;
    QAbstractButton* bWord;
};

// Enables the protocol commands from the pane's state: after each line the program
// adds, and whenever update() is called (a file command, the popup menu opening).
class ProtocolCommandState final : public QObject {
    Q_OBJECT
public:
    ProtocolCommandState(const ProtocolPane& pane, const ProtocolCommandControls& commands,
                         QObject* parent = nullptr);

    void update();

private:
    const ProtocolPane& pane_;
    const ProtocolCommandControls commands_;
};
