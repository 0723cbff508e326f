/*
 * Checks how glyph images are stored and shared, from the inside out. A list holds images of one
 * size in numbered slots and reuses released ones; a cache keeps one list per size; and the button
 * glyph holders draw on a single shared cache. That cache exists only while some holder has an
 * image built, so the tests also follow its creation and its end.
 */
#include "controls/GlyphCache.h"

#include "GlyphTestImages.h"
#include "controls/ButtonGlyph.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

QImage filled(QSize size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

TEST(GlyphListTest, ReusesReleasedSlotsBeforeGrowing) {
    TGlyphList list({4, 4});
    EXPECT_EQ(list.add(filled({4, 4}, Qt::red)), 0);
    EXPECT_EQ(list.add(filled({4, 4}, Qt::green)), 1);
    EXPECT_EQ(list.add(filled({4, 4}, Qt::blue)), 2);

    // count() is the number of slots in use and capacity() the number that exist. Were the
    // repeated release counted, slot 1 could be handed out twice and two images would overwrite
    // each other.
    list.ReleaseSlot(1);
    list.ReleaseSlot(1); // a second release of the same slot changes nothing
    EXPECT_EQ(list.count(), 2);

    EXPECT_EQ(list.add(filled({4, 4}, Qt::yellow)), 1);
    EXPECT_EQ(list.image(1).pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.capacity(), 3);
}

TEST(GlyphListTest, MaskedImageIsTransparentWhereTheMaskColourWas) {
    TGlyphList list({2, 1});
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixelColor(0, 0, GlyphTestImages::olive);
    image.setPixelColor(1, 0, Qt::red);

    const QImage& stored = list.image(list.addMasked(image, GlyphTestImages::olive));
    EXPECT_EQ(qAlpha(stored.pixel(0, 0)), 0);
    EXPECT_EQ(stored.pixelColor(1, 0), QColor(Qt::red));
}

TEST(GlyphCacheTest, HandsOutOneListPerSizeAndFreesItWhenUnused) {
    TGlyphCache cache;
    TGlyphList* small = cache.AcquireList({18, 18});
    EXPECT_EQ(cache.AcquireList({18, 18}), small);
    TGlyphList* large = cache.AcquireList({32, 32});
    EXPECT_NE(large, small);
    EXPECT_EQ(cache.listCount(), 2);

    const int slot = small->add(filled({18, 18}, Qt::red));
    cache.ReleaseList(small); // still in use: kept
    EXPECT_EQ(cache.listCount(), 2);

    // The list's last image has to go first, because a list with a slot in use survives
    // ReleaseList. After the releases below, neither pointer may be used.
    small->ReleaseSlot(slot);
    cache.ReleaseList(small);
    cache.ReleaseList(large);
    EXPECT_TRUE(cache.isEmpty());
}

// The holders share the process-wide cache; every test leaves it empty.
class SharedGlyphCacheTest : public testing::Test {
protected:
    // Tests keep the holders as local variables. They are destroyed at the end of the test body,
    // before TearDown expects the shared cache to be gone.
    static std::unique_ptr<TButtonGlyph> holderWith(const QImage& bitmap) {
        auto holder = std::make_unique<TButtonGlyph>();
        holder->setGlyphBitmap(bitmap);
        return holder;
    }

    void TearDown() override { EXPECT_EQ(TButtonGlyph::sharedCache(), nullptr); }
};

TEST_F(SharedGlyphCacheTest, HoldersOfOneGlyphSizeShareOneList) {
    auto first = holderWith(GlyphTestImages::glyph(2));
    auto second = holderWith(GlyphTestImages::glyph(1));
    // The size that counts is that of one cell, not of the bitmap: the two-cell and one-cell
    // bitmaps above share the 18 x 18 list, while this one needs a list for 20 x 20.
    auto other = holderWith(GlyphTestImages::glyph(2, 20, 20));
    EXPECT_EQ(TButtonGlyph::sharedCache(), nullptr) << "no list before the first image";

    first->CreateGlyphImage(gsUp, Qt::green);
    second->CreateGlyphImage(gsUp, Qt::green);
    other->CreateGlyphImage(gsUp, Qt::green);

    EXPECT_EQ(first->imageList(), second->imageList());
    EXPECT_NE(first->imageList(), other->imageList());
    EXPECT_EQ(TButtonGlyph::sharedCache()->listCount(), 2);

    other.reset();
    EXPECT_EQ(TButtonGlyph::sharedCache()->listCount(), 1);
}

TEST_F(SharedGlyphCacheTest, DroppedImagesFreeTheirSlotsForOtherHolders) {
    auto first = holderWith(GlyphTestImages::glyph(2));
    auto second = holderWith(GlyphTestImages::glyph(2));
    first->CreateGlyphImage(gsUp, Qt::green);
    first->CreateGlyphImage(gsDisabled, Qt::green);
    second->CreateGlyphImage(gsUp, Qt::green);
    // This pointer stays valid when first drops its images, because second still has one in the
    // list.
    const TGlyphList* list = second->imageList();
    // first holds slots 0 and 1 and second holds slot 2. Once first has dropped its images, third
    // gets 0 and then 1, and the list does not grow.
    ASSERT_EQ(list->capacity(), 3);

    first->setNumGlyphs(1); // drops both of its images
    EXPECT_EQ(first->imageIndex(gsUp), -1);
    EXPECT_EQ(first->imageList(), nullptr);
    EXPECT_EQ(list->count(), 1);

    auto third = holderWith(GlyphTestImages::glyph(2));
    EXPECT_EQ(third->CreateGlyphImage(gsUp, Qt::green), 0);
    EXPECT_EQ(third->CreateGlyphImage(gsDisabled, Qt::green), 1);
    EXPECT_EQ(list->capacity(), 3);
}

TEST_F(SharedGlyphCacheTest, BuildsEachStateOnce) {
    auto holder = holderWith(GlyphTestImages::glyph(2));
    const int slot = holder->CreateGlyphImage(gsUp, Qt::green);
    // QImage's cache key changes when the pixels are modified, so an equal key shows that the
    // image was not painted again.
    const qint64 built = holder->imageList()->image(slot).cacheKey();

    EXPECT_EQ(holder->CreateGlyphImage(gsUp, Qt::green), slot);
    EXPECT_EQ(holder->imageList()->image(slot).cacheKey(), built);
    EXPECT_EQ(holder->imageList()->count(), 1);
}

} // namespace
