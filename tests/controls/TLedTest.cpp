/*
 * Checks a small lamp widget inside a shown window: its fixed size and starting colour, its
 * repaints and its clicks. Colours are judged by the centre pixel of a grabbed picture, repaints
 * by counting paint events, and clicks by a signal spy whose count keeps adding up within the
 * test.
 */
#include "controls/TLed.h"

#include "support/PaintCounter.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TLedTest : public testing::Test {
protected:
    TLedTest() : led(new TLed(&window)) {
        // The lamp covers 40 to 55 in a 100 pixel window, so a release at 30, 8 in the lamp's
        // coordinates lands at 70, 48: beside the lamp but still in the window.
        window.resize(100, 100);
        led->move(40, 40);
        window.show();
    }

    QColor centre() { return led->grab().toImage().pixelColor(8, 8); }

    // Declared before led, whose initialiser passes it as the parent; the window then owns and
    // deletes the lamp.
    QWidget window;
    TLed* led;
};

TEST_F(TLedTest, IsASixteenPixelRedLampAtFirst) {
    EXPECT_EQ(led->size(), QSize(16, 16));
    EXPECT_EQ(led->minimumSize(), led->maximumSize());
    EXPECT_EQ(led->ledColor(), TLed::LedColor::Red);
    const QColor red = centre();
    // Limits instead of an exact colour leave room for shading: a red of 240 passes with a green
    // of up to 119.
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.green(), red.red() / 2);
}

TEST_F(TLedTest, TurnsGreenAndRepaintsOnlyOnAChange) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(paintsCausedBy(*led, [&] { led->setLedColor(TLed::LedColor::Red); }), 0);
    EXPECT_GE(paintsCausedBy(*led, [&] { led->setLedColor(TLed::LedColor::Green); }), 1);
    EXPECT_EQ(led->ledColor(), TLed::LedColor::Green);
    EXPECT_EQ(paintsCausedBy(*led, [&] { led->setLedColor(TLed::LedColor::Green); }), 0);

    const QColor green = centre();
    EXPECT_GT(green.green(), 200);
    EXPECT_LT(green.red(), green.green() / 2);
}

TEST_F(TLedTest, LeftClickInsideIsReported) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(led, &TLed::clicked);

    QTest::mouseClick(led, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);

    QTest::mouseClick(led, Qt::RightButton);
    EXPECT_EQ(clicks.count(), 1) << "right button";

    // Pressed on the lamp but released beside it: the click is taken back.
    QTest::mousePress(led, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseRelease(led, Qt::LeftButton, {}, QPoint(30, 8));
    EXPECT_EQ(clicks.count(), 1) << "released outside";

    // A release without a press on the lamp does not click either.
    QTest::mouseRelease(led, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(clicks.count(), 1) << "release alone";
}

} // namespace
