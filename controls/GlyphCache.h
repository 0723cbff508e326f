#pragma once

#include "controls/GlyphList.h"

#include <memory>
#include <vector>

// The image lists of all glyph holders, one per image size, so that buttons with
// glyphs of the same size share one list.
class TGlyphCache {
public:
    // The list for images of that size, created when there is none.
    TGlyphList* AcquireList(QSize imageSize);
    // Hands a list back; it is freed once none of its slots is in use.
    void ReleaseList(TGlyphList* list);

    bool isEmpty() const { return lists_.empty(); }
    int listCount() const { return static_cast<int>(lists_.size()); }

private:
    std::vector<std::unique_ptr<TGlyphList>> lists_;
};
