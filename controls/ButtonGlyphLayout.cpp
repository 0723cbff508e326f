/*
 * Works out the positions in coordinates relative to the client's corner and shifts them to the
 * real corner at the end. The axis across the layout is centred first; then margin and spacing are
 * settled along the other axis, and the switch turns them into coordinates. Nothing is clamped, so
 * a pair too large for the client sticks out.
 */
#include "controls/ButtonGlyphLayout.h"

GlyphTextLayout LayoutGlyphAndText(const QRect& client, QSize glyphSize, QSize textSize,
                                   TButtonLayout layout, int margin, int spacing) {
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    const QSize clientSize = client.size();
    QPoint glyphPos;
    QPoint textPos;

    // Across the layout's axis both are centred, the odd pixel going below or right.
    if (horizontal) {
        // With a height of 23 and a glyph of 16, the 7 spare pixels put 4 above and 3 below.
        glyphPos.setY((clientSize.height() - glyphSize.height() + 1) / 2);
        textPos.setY((clientSize.height() - textSize.height() + 1) / 2);
    } else {
        glyphPos.setX((clientSize.width() - glyphSize.width() + 1) / 2);
        textPos.setX((clientSize.width() - textSize.width() + 1) / 2);
    }

    // Without a glyph or without a caption there is nothing to keep apart.
    if (textSize.width() == 0 || glyphSize.width() == 0)
        spacing = 0;

    const auto along = [horizontal](QSize size) {
        return horizontal ? size.width() : size.height();
    };
    const int clientLength = along(clientSize);
    const int glyphLength = along(glyphSize);
    const int textLength = along(textSize);
    // Take a client length of 100, a glyph of 16 and a text of 40. With both values -1, each
    // becomes 44 / 3 = 14. With spacing 4 the margin is 41 / 2 = 20. With margin 8 the spacing is
    // 36 / 2 = 18.
    if (margin == -1) {
        if (spacing == -1) {
            margin = (clientLength - glyphLength - textLength) / 3;
            spacing = margin;
        } else {
            margin = (clientLength - glyphLength - spacing - textLength + 1) / 2;
        }
    } else if (spacing == -1) {
        spacing = (clientLength - margin - glyphLength - textLength) / 2;
    }

    switch (layout) {
    case blGlyphLeft:
        glyphPos.setX(margin);
        textPos.setX(margin + glyphSize.width() + spacing);
        break;
    case blGlyphRight:
        // Right and bottom layouts count back from the far edge, so the margin is always the gap
        // on the glyph's side.
        glyphPos.setX(clientSize.width() - margin - glyphSize.width());
        textPos.setX(glyphPos.x() - spacing - textSize.width());
        break;
    case blGlyphTop:
        glyphPos.setY(margin);
        textPos.setY(margin + glyphSize.height() + spacing);
        break;
    case blGlyphBottom:
        glyphPos.setY(clientSize.height() - margin - glyphSize.height());
        textPos.setY(glyphPos.y() - spacing - textSize.height());
        break;
    }

    return {glyphPos + client.topLeft(), QRect(textPos + client.topLeft(), textSize)};
}
