/*
 * Cuts one button's bitmap into a picture per state and paints that picture and the caption.
 * DrawGlyph asks CreateGlyphImage for a slot; the first request for a state has buildImage make
 * the picture, later ones reuse the slot. The slots belong to a list from one shared cache, which
 * is created on demand and gives holders with equal image sizes the same list. The slots depend on
 * the bitmap and the image count, so both setters call dropImages before storing a new value.
 */
#include "controls/ButtonGlyph.h"

#include "controls/ButtonGlyphImages.h"
#include "controls/ColorConversion.h"
#include "controls/GlyphCache.h"

#include <QFontMetrics>
#include <QPainter>
#include <memory>

namespace {

// Hands out the pointer itself, so the destructor can reset it and sharedCache() can find it null;
// going through cache() would create a cache just by asking.
std::unique_ptr<TGlyphCache>& cacheInstance() {
    static std::unique_ptr<TGlyphCache> cache;
    return cache;
}

TGlyphCache& cache() {
    auto& instance = cacheInstance();
    if (!instance)
        instance = std::make_unique<TGlyphCache>();
    return *instance;
}

} // namespace

TButtonGlyph::TButtonGlyph() = default;

TButtonGlyph::~TButtonGlyph() {
    dropImages();
    // The last holder to leave an empty cache takes it down, so no image outlives
    // the buttons that made it.
    auto& instance = cacheInstance();
    if (instance && instance->isEmpty())
        instance.reset();
}

const TGlyphCache* TButtonGlyph::sharedCache() {
    return cacheInstance().get();
}

void TButtonGlyph::setGlyphBitmap(const QImage& bitmap) {
    dropImages();
    glyphBitmap_ = bitmap;
    // A null bitmap leaves the transparent colour and the number of images as they were.
    if (bitmap.isNull() || bitmap.height() <= 0)
        return;
    transparentColor_ = bitmap.pixelColor(0, bitmap.height() - 1);
    // A 64 by 16 bitmap gives 4 images; 80 by 16 gives 5, which becomes 1; 40 by 16 is no whole
    // multiple and keeps the present count.
    if (bitmap.width() % bitmap.height() == 0) {
        const int images = bitmap.width() / bitmap.height();
        numGlyphs_ = images > 4 ? 1 : images;
    }
}

void TButtonGlyph::setNumGlyphs(int numGlyphs) {
    if (numGlyphs == numGlyphs_)
        return;
    dropImages();
    numGlyphs_ = numGlyphs;
}

QSize TButtonGlyph::glyphSize() const {
    if (glyphBitmap_.isNull())
        return {0, 0};
    // Integer division: 50 pixels in 3 images make 16 each, and the last two columns belong to
    // none.
    return {glyphBitmap_.width() / numGlyphs_, glyphBitmap_.height()};
}

void TButtonGlyph::dropImages() {
    if (imageList_ == nullptr)
        return;
    // The slots go back before the list does, because ReleaseList frees a list only when its count
    // is zero. Other holders may still have slots in it, so only this holder's own are released.
    for (int& slot : imageIndex_) {
        if (slot != -1)
            imageList_->ReleaseSlot(slot);
        slot = -1;
    }
    cache().ReleaseList(imageList_);
    // The list may have been freed just now; null makes the next CreateGlyphImage acquire one
    // again.
    imageList_ = nullptr;
}

int TButtonGlyph::CreateGlyphImage(GlyphState state, QColor face) {
    // Without an image of its own the pressed state looks like the raised one.
    if (state == gsDown && numGlyphs_ < 3)
        state = gsUp;
    // A slot already filled is returned as it is, so the face colour counts only when the image is
    // built. A pressed state mapped to the raised one shares its slot, and imageIndex(gsDown)
    // stays -1.
    if (imageIndex_[state] != -1)
        return imageIndex_[state];
    if (glyphBitmap_.isNull())
        return -1;

    // A bitmap 2 pixels wide with 3 images has cells of width 0, which would leave nothing to
    // draw.
    const QSize size = glyphSize();
    if (size.isEmpty())
        return -1;
    if (imageList_ == nullptr)
        imageList_ = cache().AcquireList(size);

    const QImage image = buildImage(state, face);
    imageIndex_[state] = state == gsExclusive ? imageList_->addMasked(image, transparentColor_)
                                              : imageList_->add(image);
    return imageIndex_[state];
}

QImage TButtonGlyph::buildImage(GlyphState state, QColor face) const {
    const QSize size = glyphSize();
    // A state without a picture of its own takes the first: with 2 images, gsExclusive (3) uses
    // cell 0 while gsDisabled (1) uses cell 1.
    const int cellIndex = state < numGlyphs_ ? state : 0;
    const QImage cell = glyphBitmap_.copy(cellIndex * size.width(), 0, size.width(), size.height());
    const QColor highlight = Colors::toQColor(Colors::clBtnHighlight);
    const QColor shadow = Colors::toQColor(Colors::clBtnShadow);

    switch (state) {
    case gsUp:
    case gsDown:
        return ButtonGlyphImages::onFace(cell, transparentColor_, face);
    case gsExclusive:
        return cell.convertToFormat(QImage::Format_RGB32);
    case gsDisabled:
        // A single picture has no disabled drawing, so one is derived from its shape; otherwise
        // the cell is taken as drawn and only its key colours change.
        if (numGlyphs_ == 1)
            return ButtonGlyphImages::embossed(cell, transparentColor_, face, highlight, shadow);
        return ButtonGlyphImages::recoloured(cell, transparentColor_, face, highlight, shadow);
    }
    return cell;
}

GlyphTextLayout TButtonGlyph::LayoutGlyphAndText(const QRect& client, const QString& caption,
                                                 const QFontMetrics& metrics, TButtonLayout layout,
                                                 int margin, int spacing) const {
    QSize textSize(0, 0);
    if (!caption.isEmpty()) {
        // The zero height does not limit the result, which grows with the lines of the caption.
        // The mnemonic flag keeps the "&" out of the measured width.
        textSize = metrics
                       .boundingRect(QRect(0, 0, client.width(), 0),
                                     Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, caption)
                       .size();
    }
    // The global qualifier is needed because this method hides the free function of the same name.
    return ::LayoutGlyphAndText(client, glyphSize(), textSize, layout, margin, spacing);
}

void TButtonGlyph::DrawGlyph(QPainter& painter, QPoint pos, GlyphState state, QColor face) {
    if (glyphBitmap_.width() == 0 || glyphBitmap_.height() == 0)
        return;
    const int slot = CreateGlyphImage(state, face);
    if (slot == -1)
        return;
    // Every image but the exclusive one is opaque and already carries the face;
    // the exclusive one has its transparent colour cut out.
    painter.drawImage(pos, imageList_->image(slot));
}

void TButtonGlyph::DrawCaption(QPainter& painter, const QString& caption, const QRect& bounds,
                               GlyphState state, QColor textColor) {
    painter.setBrush(Qt::NoBrush);
    if (state == gsDisabled) {
        // Etched: a white copy one pixel lower right shows under the grey text,
        // whatever the font colour.
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic;
        painter.setPen(QColor(255, 255, 255));
        painter.drawText(bounds.translated(1, 1), flags, caption);
        // The grey text comes second so that it covers the white copy where the two overlap.
        painter.setPen(QColor(128, 128, 128));
        painter.drawText(bounds, flags, caption);
        return;
    }
    painter.setPen(textColor);
    painter.drawText(bounds, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
}
