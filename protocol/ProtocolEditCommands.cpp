/*
 * Connects the popup menu's edit actions to the text field's own select, cut and copy. The
 * controls are held as plain pointers and must be valid from construction on.
 */
#include "protocol/ProtocolEditCommands.h"

#include "protocol/ProtocolCommandState.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

ProtocolEditCommands::ProtocolEditCommands(const ProtocolEditControls& controls,
                                           ProtocolCommandState& commandState, QObject* parent)
    : QObject(parent), controls_(controls), commandState_(commandState) {
    connect(controls_.Selectall1, &QAction::triggered, this,
            &ProtocolEditCommands::Selectall1Click);
    connect(controls_.mCut, &QAction::triggered, this, &ProtocolEditCommands::mCutClick);
    connect(controls_.CopytoClipboard1, &QAction::triggered, this,
            &ProtocolEditCommands::CopytoClipboard1Click);
    // aboutToShow comes before the menu appears, so its items match the current selection;
    // selecting text does not by itself refresh the command state.
    connect(controls_.PopupMenuProtokol, &QMenu::aboutToShow, this,
            &ProtocolEditCommands::PopupMenuProtokolPopup);
}

void ProtocolEditCommands::Selectall1Click() {
    controls_.Memo1->selectAll();
}

void ProtocolEditCommands::mCutClick() {
    // Does nothing without a selection, so the action can stay enabled.
    controls_.Memo1->cut();
}

void ProtocolEditCommands::CopytoClipboard1Click() {
    controls_.Memo1->copy();
}

void ProtocolEditCommands::PopupMenuProtokolPopup() {
    commandState_.update();
}
