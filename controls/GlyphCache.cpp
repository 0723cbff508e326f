#include "controls/GlyphCache.h"

#include <algorithm>

TGlyphList* TGlyphCache::AcquireList(QSize imageSize) {
    // The newest list is the likeliest match: buttons are mostly made in groups.
    const auto match = std::find_if(lists_.rbegin(), lists_.rend(), [imageSize](const auto& list) {
        return list->imageSize() == imageSize;
    });
    if (match != lists_.rend())
        return match->get();
    return lists_.emplace_back(std::make_unique<TGlyphList>(imageSize)).get();
}

void TGlyphCache::ReleaseList(TGlyphList* list) {
    if (list == nullptr || list->count() != 0)
        return;
    std::erase_if(lists_, [list](const auto& owned) { return owned.get() == list; });
}
