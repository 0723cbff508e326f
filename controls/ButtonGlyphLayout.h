#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the glyph stands relative to the caption.
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

struct GlyphTextLayout {
    QPoint glyphPos;
    QRect textBounds;
};

// Places a glyph and a caption of the given sizes in the client rectangle.
// A margin of -1 centres the pair; a spacing of -1 spreads the free room evenly.
// Plain integer arithmetic, kept apart from the painting so it can be checked
// case by case.
GlyphTextLayout LayoutGlyphAndText(const QRect& client, QSize glyphSize, QSize textSize,
                                   TButtonLayout layout, int margin, int spacing);
