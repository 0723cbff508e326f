#pragma once

#include <QImage>
#include <QString>

// The standard kinds of button; each brings its caption, glyph, modal result and
// default or cancel role.
enum TBitBtnWithColorKind {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};

// Kept for forms that set it; the painting is the same for every style.
enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };

// Results a modal form returns when closed by a button of that role.
namespace ModalResults {
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrAll = 8;
} // namespace ModalResults

struct TBitBtnWithColorKindRoles {
    bool isDefault;
    bool isCancel;
    int modalResult;
};

TBitBtnWithColorKindRoles kindRoles(TBitBtnWithColorKind kind);
// The kind's caption, "&" marking the mnemonic; empty for bkCustom.
QString standardCaption(TBitBtnWithColorKind kind);
// The kind's two-image glyph (normal, disabled), loaded on first use and kept;
// empty for bkCustom or when the picture cannot be loaded.
const QImage& KindGlyph(TBitBtnWithColorKind kind);
