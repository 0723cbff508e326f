#pragma once

#include <QColor>
#include <QImage>

// Glyph bitmaps for the tests: olive background (the transparent colour of the
// bottom-left pixel), and in every cell a white, a grey and a red pixel.
namespace GlyphTestImages {

inline const QColor olive{128, 128, 0};
inline const QColor white{255, 255, 255};
inline const QColor grey{128, 128, 128};
inline const QColor red{255, 0, 0};

inline const QPoint whitePixel{3, 3};
inline const QPoint greyPixel{5, 5};
inline const QPoint redPixel{7, 7};

inline QImage glyph(int cells, int cellSize = 18, int height = 18) {
    QImage image(cells * cellSize, height, QImage::Format_RGB32);
    image.fill(olive);
    for (int cell = 0; cell < cells; ++cell) {
        const QPoint offset(cell * cellSize, 0);
        image.setPixelColor(whitePixel + offset, white);
        image.setPixelColor(greyPixel + offset, grey);
        image.setPixelColor(redPixel + offset, red);
    }
    return image;
}

} // namespace GlyphTestImages
