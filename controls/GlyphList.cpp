/*
 * Keeps images and in-use flags in two parallel vectors whose shared index is the slot number,
 * which stays valid until released.
 */
#include "controls/GlyphList.h"

#include <QtGlobal>
#include <algorithm>

// Takes the lowest free slot and grows both vectors together when none is free.
int TGlyphList::AllocateSlot() {
    const auto freeSlot = std::find(used_.begin(), used_.end(), false);
    const auto slot = static_cast<std::size_t>(freeSlot - used_.begin());
    if (freeSlot == used_.end()) {
        images_.emplace_back();
        used_.push_back(false);
    }
    used_[slot] = true;
    return static_cast<int>(slot);
}

int TGlyphList::add(const QImage& image) {
    Q_ASSERT(image.size() == imageSize_);
    const int slot = AllocateSlot();
    images_[static_cast<std::size_t>(slot)] = image;
    ++count_;
    return slot;
}

int TGlyphList::addMasked(const QImage& image, QColor maskColor) {
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb mask = maskColor.rgb();
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        // The mask colour has full alpha, so it matches only opaque pixels; zero is fully
        // transparent.
        std::replace(line, line + masked.width(), mask, QRgb{0});
    }
    return add(masked.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TGlyphList::ReleaseSlot(int slot) {
    const auto index = static_cast<std::size_t>(slot);
    // A second release is ignored, which keeps the count right.
    if (slot < 0 || index >= used_.size() || !used_[index])
        return;
    used_[index] = false;
    --count_;
}

const QImage& TGlyphList::image(int slot) const {
    // A slot out of range, -1 included, throws.
    return images_.at(static_cast<std::size_t>(slot));
}
