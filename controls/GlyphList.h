#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <vector>

// Images of one size in numbered slots. A released slot keeps its image until a
// later add reuses the slot, so buttons that come and go do not grow the list.
class TGlyphList {
public:
    explicit TGlyphList(QSize imageSize) : imageSize_(imageSize) {}

    QSize imageSize() const { return imageSize_; }

    // Stores the image in a free slot and returns the slot.
    int add(const QImage& image);
    // As add(), with every pixel of the mask colour made transparent.
    int addMasked(const QImage& image, QColor maskColor);
    void ReleaseSlot(int slot);

    const QImage& image(int slot) const;
    // Slots in use.
    int count() const { return count_; }
    // Slots in use or waiting for reuse.
    int capacity() const { return static_cast<int>(images_.size()); }

private:
    int AllocateSlot();

    QSize imageSize_;
    std::vector<QImage> images_;
    std::vector<bool> used_;
    int count_ = 0;
};
