/*
 * Makes the state pictures by comparing pixels for exact colour matches. Cells are first converted
 * to 32-bit pixels with full alpha, the same form QColor::rgb() yields, so plain integer
 * comparison works. Two of the looks replace colours pixel by pixel through one shared loop, while
 * the embossed one draws a fresh image in two passes.
 */
#include "controls/ButtonGlyphImages.h"

namespace ButtonGlyphImages {

namespace {

QImage rgb32(const QImage& cell) {
    return cell.convertToFormat(QImage::Format_RGB32);
}

// Replaces each pixel by what `map` makes of it.
template <typename Map> QImage mapped(const QImage& cell, Map map) {
    // The conversion may share its data with the cell; the non-const scanLine() detaches it, so
    // the caller's cell is not written to.
    QImage image = rgb32(cell);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = map(line[x]);
    }
    return image;
}

} // namespace

QImage onFace(const QImage& cell, QColor transparent, QColor face) {
    const QRgb from = transparent.rgb();
    const QRgb to = face.rgb();
    return mapped(cell, [from, to](QRgb pixel) { return pixel == from ? to : pixel; });
}

QImage embossed(const QImage& cell, QColor transparent, QColor face, QColor highlight,
                QColor shadow) {
    const QImage source = rgb32(cell);
    const QRgb background = transparent.rgb();
    const QRgb white = qRgb(255, 255, 255);
    // Only exact matches are background: a pixel of 254, 254, 254 already counts as ink.
    const auto isInk = [&](int x, int y) {
        const QRgb pixel = source.pixel(x, y);
        return pixel != background && pixel != white;
    };

    QImage image(source.size(), QImage::Format_RGB32);
    image.fill(face);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            if (!isInk(x, y))
                continue;
            // Ink in the last column or row has no place for its highlight, which is left out.
            if (x + 1 < image.width() && y + 1 < image.height())
                image.setPixel(x + 1, y + 1, highlight.rgb());
        }
    }
    // Ink at (3, 3) has put a highlight on (4, 4); if that is ink too, the shadow drawn now
    // replaces it.
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            if (isInk(x, y))
                image.setPixel(x, y, shadow.rgb());
        }
    }
    return image;
}

QImage recoloured(const QImage& cell, QColor transparent, QColor face, QColor highlight,
                  QColor shadow) {
    const QRgb white = qRgb(255, 255, 255);
    const QRgb grey = qRgb(128, 128, 128);
    const QRgb background = transparent.rgb();
    // The first match wins, so with white as the transparent colour those pixels take the
    // highlight and not the face.
    return mapped(cell, [&](QRgb pixel) {
        if (pixel == white)
            return highlight.rgb();
        if (pixel == grey)
            return shadow.rgb();
        if (pixel == background)
            return face.rgb();
        return pixel;
    });
}

} // namespace ButtonGlyphImages
