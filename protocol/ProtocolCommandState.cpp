#include "protocol/ProtocolCommandState.h"

#include "protocol/ProtocolPane.h"

#include <QAbstractButton>
#include <QAction>

ProtocolCommandState::ProtocolCommandState(const ProtocolPane& pane,
                                           const ProtocolCommandControls& commands, QObject* parent)
    : QObject(parent), pane_(pane), commands_(commands) {
    Q_ASSERT(commands_.sbCLS && commands_.sbSave && commands_.Selectall1 &&
             commands_.CopytoClipboard1 && commands_.exportexcel1 && commands_.bExcel &&
             commands_.exporttoWord1 && commands_.bWord);
    connect(&pane, &ProtocolPane::lineAdded, this, &ProtocolCommandState::update);
}

void ProtocolCommandState::update() {
    // Not empty and holding at least one line are the same under the pane's line rule,
    // so a single empty line ("\n") enables everything that works on the text.
    const bool hasText = !pane_.isEmpty();
    const bool hasSelection = pane_.hasSelection();

    commands_.sbCLS->setEnabled(hasText);
    commands_.sbSave->setEnabled(hasText);
    commands_.Selectall1->setEnabled(hasText);
    commands_.CopytoClipboard1->setEnabled(hasSelection);
    commands_.exportexcel1->setEnabled(hasText);
    commands_.bExcel->setEnabled(hasText);
    commands_.exporttoWord1->setEnabled(hasText);
    commands_.bWord->setEnabled(hasText);
}
