/*
 * Checks the button's painting pixel by pixel. Grabbed images go through helpers that collect the
 * points of one exact colour, so captions and the disabled look can be compared as positions. One
 * fixture holds a lone 120 x 50 button with plain text; the other puts a button in an active
 * window beside other widgets to see when it is outlined. Further tests count paint events and
 * follow the glyph images from one paint to the next.
 */
#include "controls/GlyphList.h"
#include "controls/TBitBtnWithColor.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// One fixed format matters: QImage's comparison fails when the formats differ, and RGB32 pixels
// read back with full alpha, as QColor::rgb() also gives.
QImage grabbed(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Colours compared as the 8-bit values a pixel can hold.
QRgb rgbAt(const QImage& image, QPoint point) {
    return image.pixel(point);
}

// The pixels of exactly one colour, as a set of points. The outer three pixels
// are left out: the edge holds the palette's white and grey.
QList<QPoint> pixelsOf(const QImage& image, QColor color) {
    // Points are collected row by row, so two lists can be compared with == as long as both follow
    // the order of this scan.
    QList<QPoint> points;
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < image.width() - 3; ++x) {
            if (image.pixel(x, y) == color.rgb())
                points.append({x, y});
        }
    }
    return points;
}

QRect boundsOf(const QList<QPoint>& points) {
    // A null rectangle takes over the first point it is united with. With no points it stays null,
    // and isValid() then tells the caller that nothing was found.
    QRect bounds;
    for (const QPoint& point : points)
        bounds |= QRect(point, QSize(1, 1));
    return bounds;
}

QRgb role(const QWidget& widget, QPalette::ColorRole colorRole) {
    return widget.palette().color(colorRole).rgb();
}

// A run button as the main window shows it, with plain pixels for exact checks.
class ButtonPaintTest : public testing::Test {
protected:
    ButtonPaintTest() {
        button.resize(120, 50);
        button.setFocusPolicy(Qt::NoFocus);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(24);
        font.setBold(true);
        // Antialiasing would blend the text into the face and leave fewer pixels that match the
        // text colour exactly, which pixelsOf relies on.
        font.setStyleStrategy(QFont::NoAntialias);
        button.setFont(font);
        QPalette palette = button.palette();
        palette.setColor(QPalette::ButtonText, textColor);
        button.setPalette(palette);
        button.setColor(Colors::clGreen);
    }

    const QColor textColor{255, 255, 255};
    const QColor green = Colors::toQColor(Colors::clGreen);
    TBitBtnWithColor button;
};

TEST_F(ButtonPaintTest, EmptyButtonIsRaisedEdgeAroundTheFace) {
    for (const TColor color :
         {Colors::clGreen, Colors::clYellow, Colors::clBtnFace, Colors::rgb(12, 34, 56)}) {
        button.setColor(color);
        const QImage image = grabbed(button);
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        EXPECT_EQ(rgbAt(image, {0, 0}), role(button, QPalette::Midlight));
        EXPECT_EQ(rgbAt(image, {1, 1}), role(button, QPalette::Light));
        EXPECT_EQ(rgbAt(image, {right, bottom}), role(button, QPalette::Shadow));
        EXPECT_EQ(rgbAt(image, {right - 1, bottom - 1}), role(button, QPalette::Dark));
        const QImage inside = image.copy(image.rect().adjusted(2, 2, -2, -2));
        QImage face(inside.size(), inside.format());
        face.fill(Colors::toQColor(color));
        EXPECT_TRUE(inside == face) << "colour " << std::hex << color;
    }
}

TEST_F(ButtonPaintTest, PressingFlattensTheEdgeAndShiftsTheCaption) {
    button.setText(QStringLiteral("START"));
    const QImage up = grabbed(button);
    button.setDown(true);
    const QImage down = grabbed(button);

    const QRgb shadow = role(button, QPalette::Dark);
    for (const QPoint corner : {QPoint(0, 0), QPoint(119, 0), QPoint(0, 49), QPoint(119, 49)})
        EXPECT_EQ(rgbAt(down, corner), shadow);
    // The pressed edge is a single pixel wide, so the face already begins where the raised edge
    // has its inner line.
    EXPECT_EQ(rgbAt(down, {1, 1}), green.rgb());

    const QList<QPoint> upText = pixelsOf(up, textColor);
    // Without this check two empty lists would compare equal below, and the test would pass with
    // no caption drawn.
    ASSERT_FALSE(upText.isEmpty());
    QList<QPoint> shifted;
    for (const QPoint& point : upText)
        shifted.append(point + QPoint(1, 1));
    EXPECT_EQ(boundsOf(pixelsOf(down, textColor)), boundsOf(shifted));
    EXPECT_TRUE(pixelsOf(down, textColor) == shifted);
}

TEST_F(ButtonPaintTest, CaptionIsCentred) {
    button.setText(QStringLiteral("START"));
    const QRect text = boundsOf(pixelsOf(grabbed(button), textColor));
    ASSERT_TRUE(text.isValid());
    // text.left() counts the free columns on the left and 119 - text.right() those on the right:
    // text from 20 to 98 gives 20 and 21, a difference of 1.
    EXPECT_LE(std::abs(text.left() - (119 - text.right())), 3) << "left/right room";
    EXPECT_LE(std::abs(text.top() - (49 - text.bottom())), 8) << "top/bottom room";
}

TEST_F(ButtonPaintTest, DisabledCaptionIsGreyOverWhiteShiftedOnePixel) {
    button.setText(QStringLiteral("START"));
    button.setEnabled(false);
    const QImage image = grabbed(button);

    EXPECT_TRUE(pixelsOf(image, textColor).size() > 0) << "the white copy shows";
    const QList<QPoint> grey = pixelsOf(image, QColor(128, 128, 128));
    const QList<QPoint> white = pixelsOf(image, QColor(255, 255, 255));
    ASSERT_FALSE(grey.isEmpty());
    ASSERT_FALSE(white.isEmpty());
    // White lies exactly where the grey text, moved by 1, 1, is not covered by it.
    for (const QPoint& point : white)
        EXPECT_TRUE(grey.contains(point - QPoint(1, 1))) << point.x() << "," << point.y();
    // The reverse direction: a grey point must have its shifted partner, either visible as white
    // or hidden under other grey text.
    for (const QPoint& point : grey) {
        const QPoint below = point + QPoint(1, 1);
        EXPECT_TRUE(white.contains(below) || grey.contains(below)) << point.x() << "," << point.y();
    }

    // Whatever the font colour.
    QPalette palette = button.palette();
    palette.setColor(QPalette::ButtonText, Qt::red);
    button.setPalette(palette);
    EXPECT_EQ(grabbed(button), image);
}

TEST_F(ButtonPaintTest, UnchangedColourDoesNotRepaint) {
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    // Paints left over from showing the button must be handled before the counter is installed, or
    // they would be counted too.
    QCoreApplication::processEvents();
    button.installEventFilter(&counter);

    button.setColor(Colors::clGreen);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);

    button.setColor(Colors::clRed);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
}

TEST_F(ButtonPaintTest, ColourChangeRebuildsTheGlyphImagesButARepaintDoesNot) {
    button.setKind(bkOK);
    // Glyph images are built while painting, so a grab must come before a valid index can be
    // expected.
    grabbed(button);
    const TButtonGlyph& glyph = button.buttonGlyph();
    const int slot = glyph.imageIndex(gsUp);
    ASSERT_NE(slot, -1);
    const qint64 built = glyph.imageList()->image(slot).cacheKey();

    grabbed(button);
    EXPECT_EQ(glyph.imageIndex(gsUp), slot);
    EXPECT_EQ(glyph.imageList()->image(slot).cacheKey(), built);

    button.setColor(Colors::clYellow);
    // The colour change only drops the cached image; the new one appears at the next paint, with a
    // new cache key.
    EXPECT_EQ(glyph.imageIndex(gsUp), -1);
    grabbed(button);
    ASSERT_NE(glyph.imageIndex(gsUp), -1);
    const QImage& rebuilt = glyph.imageList()->image(glyph.imageIndex(gsUp));
    EXPECT_NE(rebuilt.cacheKey(), built);
    // This is the bottom left pixel of the 18 pixel high image. It holds the new face colour, so
    // the colour is part of the image and an old image cannot be reused after a change.
    EXPECT_EQ(rebuilt.pixel(0, 17), Colors::toQColor(Colors::clYellow).rgb());
}

// The outline and the dotted focus rectangle mark the button that Enter would press.
class ButtonActiveTest : public testing::Test {
protected:
    ButtonActiveTest() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        layout->addWidget(button);
        button->setColor(Colors::clGreen);
        // The fixed size keeps the layout from stretching the button, since outlined() reads the
        // corner at 99, 39.
        button->setFixedSize(100, 40);
        window.show();
        window.activateWindow();
    }

    // The outline is read at two opposite corners, the dotted rectangle at its first three columns
    // from 4, 4: drawn, face, drawn.
    bool outlined() {
        const QImage image = grabbed(*button);
        const QRgb frame = role(*button, QPalette::WindowText);
        return image.pixel(0, 0) == frame && image.pixel(99, 39) == frame &&
               image.pixel(4, 4) == frame && image.pixel(5, 4) == green.rgb() &&
               image.pixel(6, 4) == frame;
    }

    const QColor green = Colors::toQColor(Colors::clGreen);
    // Must stay ahead of the pointers below: their initialisers pass it as the parent, and as the
    // parent it deletes them.
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    QPushButton* other = new QPushButton(QStringLiteral("other"), &window);
    TBitBtnWithColor* button = new TBitBtnWithColor(&window);
};

TEST_F(ButtonActiveTest, FocusedOrDefaultButtonIsOutlined) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    EXPECT_FALSE(outlined());

    button->setFocus();
    EXPECT_TRUE(outlined()) << "focused";

    button->setDefault(true);
    edit->setFocus();
    EXPECT_TRUE(outlined()) << "default while an edit has the focus";

    other->setFocus();
    EXPECT_FALSE(outlined()) << "another push button has the focus";
}

} // namespace
