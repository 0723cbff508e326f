#pragma once

#include "controls/ButtonGlyphLayout.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <array>

class QFontMetrics;
class QPainter;
class TGlyphCache;
class TGlyphList;

// The order of the images within a glyph bitmap.
enum GlyphState { gsUp, gsDisabled, gsDown, gsExclusive };

// The glyph of one button: the bitmap as assigned and the images made from it for
// each state on the current face colour. The images live in an image list shared
// by all holders with glyphs of the same size, are built on first use and dropped
// whenever the bitmap, the face colour or the number of images changes.
class TButtonGlyph {
public:
    TButtonGlyph();
    ~TButtonGlyph();
    TButtonGlyph(const TButtonGlyph&) = delete;
    TButtonGlyph& operator=(const TButtonGlyph&) = delete;

    const QImage& glyphBitmap() const { return glyphBitmap_; }
    // Takes a copy; a bitmap whose width is a whole multiple of its height sets the
    // number of images from that ratio (1 when it is above 4).
    void setGlyphBitmap(const QImage& bitmap);

    int numGlyphs() const { return numGlyphs_; }
    void setNumGlyphs(int numGlyphs);

    // The colour of the bitmap that shows the face: its bottom-left pixel.
    QColor transparentColor() const { return transparentColor_; }

    // The size of one image; empty without a bitmap.
    QSize glyphSize() const;

    // The slot of the state's image in imageList(), built on first use; -1 when
    // there is no bitmap.
    int CreateGlyphImage(GlyphState state, QColor face);
    int imageIndex(GlyphState state) const { return imageIndex_[state]; }
    const TGlyphList* imageList() const { return imageList_; }

    // Measures the caption (line breaks honoured) and places it with the glyph.
    GlyphTextLayout LayoutGlyphAndText(const QRect& client, const QString& caption,
                                       const QFontMetrics& metrics, TButtonLayout layout,
                                       int margin, int spacing) const;
    void DrawGlyph(QPainter& painter, QPoint pos, GlyphState state, QColor face);
    static void DrawCaption(QPainter& painter, const QString& caption, const QRect& bounds,
                            GlyphState state, QColor textColor);

    // The cache shared by every holder; null while no holder has built an image.
    static const TGlyphCache* sharedCache();

private:
    void dropImages();
    QImage buildImage(GlyphState state, QColor face) const;

    QImage glyphBitmap_;
    int numGlyphs_ = 1;
    QColor transparentColor_{128, 128, 0};
    std::array<int, 4> imageIndex_{-1, -1, -1, -1};
    TGlyphList* imageList_ = nullptr;
};
