#pragma once

#include "comms/LightBarrier.h"
#include "features/exports/ExportsFeature.h"
#include "protocol/ProtocolCommandState.h"
#include "protocol/ProtocolEditCommands.h"
#include "protocol/ProtocolFileCommands.h"
#include "timing/RunController.h"

class QTimer;
struct MainWindowUi;

// The main window's controls as each subsystem takes them: the form hands every one of
// its handlers exactly the controls it acts on, by name, so that two controls of one type
// cannot be swapped.
RunControls RunControlsOf(const MainWindowUi& ui, QTimer* Clock);
LightBarrierControls LightBarrierControlsOf(const MainWindowUi& ui);
ProtocolCommandControls ProtocolCommandControlsOf(const MainWindowUi& ui);
ProtocolFileControls ProtocolFileControlsOf(const MainWindowUi& ui);
ProtocolEditControls ProtocolEditControlsOf(const MainWindowUi& ui);
ExportControls ExportControlsOf(const MainWindowUi& ui);
