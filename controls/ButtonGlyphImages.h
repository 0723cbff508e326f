#pragma once

#include <QColor>
#include <QImage>

// The pixel work behind the glyph states. Each takes one cell of a glyph bitmap
// and returns a new opaque image of the same size; the cell is left alone.
namespace ButtonGlyphImages {

// The cell on the face: its transparent colour replaced by the face colour.
QImage onFace(const QImage& cell, QColor transparent, QColor face);

// A disabled look made from a single picture: its dark shape as a silhouette in
// the shadow colour over the same shape in the highlight colour, one pixel lower
// right, on the face. White counts as background, as on a black-and-white copy.
QImage embossed(const QImage& cell, QColor transparent, QColor face, QColor highlight,
                QColor shadow);

// A disabled cell drawn in white and grey, turned into the system's highlight and
// shadow colours on the face.
QImage recoloured(const QImage& cell, QColor transparent, QColor face, QColor highlight,
                  QColor shadow);

} // namespace ButtonGlyphImages
