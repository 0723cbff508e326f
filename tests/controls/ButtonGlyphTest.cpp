/*
 * Checks how a button's glyph bitmap, a row of equal cells, is turned into one finished image per
 * button state. The tests put a marker pixel into a certain cell, ask the holder for the image of
 * a state and read single pixels back, which shows the cell it came from and how its colours were
 * replaced. The last tests cover the case without a bitmap and the drawing at a position taken
 * from the layout.
 */
#include "controls/ButtonGlyph.h"

#include "GlyphTestImages.h"
#include "controls/ColorConversion.h"
#include "controls/GlyphList.h"

#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using namespace GlyphTestImages;

const QColor face{0, 0, 255};

class ButtonGlyphTest : public testing::Test {
protected:
    // Fetches the stored image through its slot in the holder's list. The conversion to ARGB32
    // gives the tests plain alpha and colour values, whatever format the list keeps.
    QImage built(GlyphState state) {
        const int slot = holder.CreateGlyphImage(state, face);
        EXPECT_NE(slot, -1);
        return holder.imageList()->image(slot).convertToFormat(QImage::Format_ARGB32);
    }

    TButtonGlyph holder;
};

TEST_F(ButtonGlyphTest, TakesTransparentColourFromTheBottomLeftPixel) {
    QImage bitmap = glyph(1);
    // Row 17 is the last of the 18 rows. Only this pixel becomes magenta, so olive is no longer
    // the transparent colour.
    bitmap.setPixelColor(0, 17, Qt::magenta);
    holder.setGlyphBitmap(bitmap);
    EXPECT_EQ(holder.transparentColor(), QColor(Qt::magenta));
    EXPECT_EQ(built(gsUp).pixelColor(0, 17), face);
}

TEST_F(ButtonGlyphTest, UpImageShowsTheFaceThroughTheTransparentColour) {
    holder.setGlyphBitmap(glyph(2));
    const QImage image = built(gsUp);
    EXPECT_EQ(image.size(), QSize(18, 18));
    EXPECT_EQ(image.pixelColor(0, 0), face);
    EXPECT_EQ(image.pixelColor(whitePixel), white);
    EXPECT_EQ(image.pixelColor(greyPixel), grey);
    EXPECT_EQ(image.pixelColor(redPixel), red);
}

TEST_F(ButtonGlyphTest, DownUsesItsOwnCellOnlyFromThreeImages) {
    holder.setGlyphBitmap(glyph(2));
    // With two cells both states give the same slot, so no second image is built for the pressed
    // button.
    EXPECT_EQ(holder.CreateGlyphImage(gsDown, face), holder.CreateGlyphImage(gsUp, face));

    QImage bitmap = glyph(3);
    // x = 2 * 18 + 1 = 37 is pixel (1, 1) of the third cell, and so it turns up at (1, 1) of the
    // built image.
    bitmap.setPixelColor(2 * 18 + 1, 1, Qt::cyan);
    holder.setGlyphBitmap(bitmap);
    EXPECT_NE(holder.CreateGlyphImage(gsDown, face), holder.CreateGlyphImage(gsUp, face));
    EXPECT_EQ(built(gsDown).pixelColor(1, 1), QColor(Qt::cyan));
}

TEST_F(ButtonGlyphTest, ExclusiveFallsBackToTheFirstCellAndLeavesTheBackgroundOut) {
    QImage bitmap = glyph(2);
    // The marker is in the first cell, so finding it again proves the fallback.
    bitmap.setPixelColor(1, 1, Qt::cyan);
    holder.setGlyphBitmap(bitmap);
    const QImage image = built(gsExclusive);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::cyan));
    EXPECT_EQ(image.pixelColor(redPixel), red);
}

TEST_F(ButtonGlyphTest, DisabledCellTurnsWhiteAndGreyIntoSystemColours) {
    QImage bitmap = glyph(2);
    // x = 18 + 1 = 19 lies in the second cell, the one for the disabled state.
    bitmap.setPixelColor(18 + 1, 1, Qt::cyan);
    holder.setGlyphBitmap(bitmap);
    const QImage image = built(gsDisabled);
    EXPECT_EQ(image.pixelColor(0, 0), face);
    EXPECT_EQ(image.pixel(whitePixel), Colors::toQColor(Colors::clBtnHighlight).rgb());
    EXPECT_EQ(image.pixel(greyPixel), Colors::toQColor(Colors::clBtnShadow).rgb());
    EXPECT_EQ(image.pixelColor(redPixel), red);
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::cyan)) << "taken from the disabled cell";
}

TEST_F(ButtonGlyphTest, DisabledSingleImageIsAnEmbossedSilhouette) {
    holder.setGlyphBitmap(glyph(1));
    const QImage image = built(gsDisabled);
    const QRgb shadow = Colors::toQColor(Colors::clBtnShadow).rgb();
    const QRgb highlight = Colors::toQColor(Colors::clBtnHighlight).rgb();
    const QRgb onFace = face.rgb();
    // Grey and red are ink, white and the transparent colour are not.
    EXPECT_EQ(image.pixel(greyPixel), shadow);
    EXPECT_EQ(image.pixel(redPixel), shadow);
    // The highlight is the same silhouette moved one pixel down and right. The marker pixels are
    // two apart on the diagonal, so the highlight of grey at (6, 6) does not touch red at (7, 7).
    EXPECT_EQ(image.pixel(greyPixel + QPoint(1, 1)), highlight);
    EXPECT_EQ(image.pixel(redPixel + QPoint(1, 1)), highlight);
    EXPECT_EQ(image.pixel(whitePixel), onFace);
    EXPECT_EQ(image.pixel(whitePixel + QPoint(1, 1)), onFace);
    EXPECT_EQ(image.pixel(0, 0), onFace);
}

TEST_F(ButtonGlyphTest, WithoutBitmapThereIsNoImageAndNoRoom) {
    EXPECT_EQ(holder.CreateGlyphImage(gsUp, face), -1);
    EXPECT_EQ(holder.imageList(), nullptr);
    EXPECT_EQ(holder.glyphSize(), QSize(0, 0));

    QImage canvas(40, 40, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    // With no image to draw, the call must leave the canvas as it is.
    holder.DrawGlyph(painter, {0, 0}, gsUp, face);
    painter.end();
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::black));
}

TEST_F(ButtonGlyphTest, DrawsTheStateImageAtTheLaidOutPosition) {
    holder.setGlyphBitmap(glyph(2));
    QImage canvas(40, 40, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    const QFontMetrics metrics(painter.font());
    // The empty text takes no room and no spacing: (40 - 18) / 2 = 11 across and (40 - 18 + 1) / 2
    // = 11 down.
    const GlyphTextLayout placed =
        holder.LayoutGlyphAndText(canvas.rect(), QString(), metrics, blGlyphLeft, -1, 4);
    EXPECT_EQ(placed.glyphPos, QPoint(11, 11));
    holder.DrawGlyph(painter, placed.glyphPos, gsUp, face);
    painter.end();
    EXPECT_EQ(canvas.pixelColor(11, 11), face);
    EXPECT_EQ(canvas.pixelColor(QPoint(11, 11) + redPixel), red);
    // The pixel just outside the glyph's corner stays untouched.
    EXPECT_EQ(canvas.pixelColor(10, 10), QColor(Qt::black));
}

} // namespace
