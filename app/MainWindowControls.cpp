/*
 * Cuts the main window's one large set of controls into small structs, so that each user sees only
 * the controls it works with. Nothing is created or connected here. The members of ui are read
 * during the call, so they have to be set by then. Some controls stand in more than one set.
 */
#include "app/MainWindowControls.h"

#include "app/MainWindowUi.h"
#include "controls/NoteBalloon.h"
#include "controls/TLed.h"

RunControls RunControlsOf(const MainWindowUi& ui, QTimer* Clock) {
    // A field left out of such a list compiles and falls back to its default, null for a plain
    // pointer, so a new field in the struct needs a line here too. The names must keep the
    // struct's order.
    return RunControls{.bSTART = ui.bSTART,
                       .bLAP = ui.bLAP,
                       .bSTOP = ui.bSTOP,
                       .bRESET = ui.bRESET,
                       .mStart = ui.mStart,
                       .mLAP = ui.mLAP,
                       .mStop = ui.mStop,
                       .mReset = ui.mReset,
                       .mAbort = ui.mAbort,
                       .editStartN = ui.editStartN,
                       .seStartN = ui.seStartN,
                       .LabelNameInProtocol = ui.LabelNameInProtocol,
                       .bCFG = ui.bCFG,
                       .LedSignal = ui.LedSignal,
                       .Clock = Clock,
                       .sbRet = ui.sbRet};
}

// Like the run's set, shares no control with the other sets.
LightBarrierControls LightBarrierControlsOf(const MainWindowUi& ui) {
    return LightBarrierControls{.LedModus = ui.LedModus,
                                .LabelModus = ui.LabelModus,
                                .LabelMadus2 = ui.LabelMadus2,
                                .LabelModeReason = ui.LabelModeReason,
                                .NoteModus = ui.NoteModus};
}

// Every control here also stands in another set: clear and save with the file, select and copy
// with editing, the other four with the exports. A change to one of them, such as disabling it,
// concerns both users.
ProtocolCommandControls ProtocolCommandControlsOf(const MainWindowUi& ui) {
    return ProtocolCommandControls{.sbCLS = ui.sbCLS,
                                   .sbSave = ui.sbSave,
                                   .Selectall1 = ui.Selectall1,
                                   .CopytoClipboard1 = ui.CopytoClipboard1,
                                   .exportexcel1 = ui.exportexcel1,
                                   .bExcel = ui.bExcel,
                                   .exporttoWord1 = ui.exporttoWord1,
                                   .bWord = ui.bWord};
}

// Only sbLoad and bDelete are this set's own.
ProtocolFileControls ProtocolFileControlsOf(const MainWindowUi& ui) {
    return ProtocolFileControls{.Memo1 = ui.Memo1,
                                .sbCLS = ui.sbCLS,
                                .sbLoad = ui.sbLoad,
                                .sbSave = ui.sbSave,
                                .bDelete = ui.bDelete};
}

// Memo1 is the same control that the file set gets.
ProtocolEditControls ProtocolEditControlsOf(const MainWindowUi& ui) {
    return ProtocolEditControls{.Memo1 = ui.Memo1,
                                .PopupMenuProtokol = ui.PopupMenuProtokol,
                                .Selectall1 = ui.Selectall1,
                                .mCut = ui.mCut,
                                .CopytoClipboard1 = ui.CopytoClipboard1};
}

// The struct that CreateFeatures passes on to the exports feature.
ExportControls ExportControlsOf(const MainWindowUi& ui) {
    return ExportControls{.bWord = ui.bWord,
                          .exporttoWord1 = ui.exporttoWord1,
                          .bExcel = ui.bExcel,
                          .exportexcel1 = ui.exportexcel1};
}
