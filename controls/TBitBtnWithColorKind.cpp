/*
 * Answers what a standard button kind brings along from one constant table, indexed by the value
 * of the enum. Roles and captions are read from it directly, while glyphs are loaded from the
 * linked-in resources on demand. A value outside the enum's range makes the lookup throw
 * std::out_of_range.
 */
#include "controls/TBitBtnWithColorKind.h"

#include <QCoreApplication>
#include <array>
#include <optional>

// Resources of a static library are only linked in when asked for by name, and
// the macro must be used outside any namespace.
static int registerButtonGlyphResources() {
    Q_INIT_RESOURCE(ButtonGlyphs);
    return 0;
}

namespace {

struct KindEntry {
    TBitBtnWithColorKindRoles roles;
    const char* caption;
    const char* glyphResource;
};

using namespace ModalResults;

// Entries stand in the order of the enum, and bkAll must stay its last value because it sets the
// size. Index and modal result are different numbers: bkYes is entry 4 but returns mrYes, 6.
constexpr std::array<KindEntry, bkAll + 1> kinds{{
    {{false, false, mrNone}, "", nullptr},
    {{true, false, mrOk}, QT_TRANSLATE_NOOP("TBitBtnWithColor", "OK"), ":/glyphs/BBCOK"},
    {{false, true, mrCancel},
     QT_TRANSLATE_NOOP("TBitBtnWithColor", "Cancel"),
     ":/glyphs/BBCCANCEL"},
    {{false, false, mrNone}, QT_TRANSLATE_NOOP("TBitBtnWithColor", "&Help"), ":/glyphs/BBCHELP"},
    {{true, false, mrYes}, QT_TRANSLATE_NOOP("TBitBtnWithColor", "&Yes"), ":/glyphs/BBCYES"},
    {{false, true, mrNo}, QT_TRANSLATE_NOOP("TBitBtnWithColor", "&No"), ":/glyphs/BBCNO"},
    {{false, false, mrNone}, QT_TRANSLATE_NOOP("TBitBtnWithColor", "&Close"), ":/glyphs/BBCCLOSE"},
    {{false, false, mrAbort}, QT_TRANSLATE_NOOP("TBitBtnWithColor", "Abort"), ":/glyphs/BBCABORT"},
    {{false, false, mrRetry}, QT_TRANSLATE_NOOP("TBitBtnWithColor", "&Retry"), ":/glyphs/BBCRETRY"},
    {{false, false, mrIgnore},
     QT_TRANSLATE_NOOP("TBitBtnWithColor", "&Ignore"),
     ":/glyphs/BBCIGNORE"},
    {{false, false, mrAll}, QT_TRANSLATE_NOOP("TBitBtnWithColor", "&All"), ":/glyphs/BBCALL"},
}};

const KindEntry& entry(TBitBtnWithColorKind kind) {
    return kinds.at(static_cast<std::size_t>(kind));
}

} // namespace

TBitBtnWithColorKindRoles kindRoles(TBitBtnWithColorKind kind) {
    return entry(kind).roles;
}

QString standardCaption(TBitBtnWithColorKind kind) {
    // The table only marks its captions for translation; the lookup happens here on each call and
    // needs the same context name as the marks.
    return QCoreApplication::translate("TBitBtnWithColor", entry(kind).caption);
}

const QImage& KindGlyph(TBitBtnWithColorKind kind) {
    static std::array<std::optional<QImage>, kinds.size()> glyphs;
    auto& glyph = glyphs.at(static_cast<std::size_t>(kind));
    // An empty optional means not tried yet, a null image tried without a picture, so a failed
    // load is not repeated.
    if (!glyph) {
        const char* resource = entry(kind).glyphResource;
        if (resource != nullptr) {
            [[maybe_unused]] static const int registered = registerButtonGlyphResources();
            glyph = QImage(QString::fromLatin1(resource));
        } else {
            glyph = QImage();
        }
    }
    return *glyph;
}
