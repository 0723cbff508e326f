// Digits painted straight into the window's backing store: the screen must show what
// a repaint would show, and where that is not certain nothing is painted at all.
#include "controls/PaintNow.h"

#include "controls/TDigit.h"
#include "support/PaintCounter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A shown window with three digits on a panel.
struct DigitWindow {
    // The digits stand side by side at x = 5, 55 and 105 on the panel. The wait and the event
    // processing at the end let the first paint finish, so that it is not counted or mistaken for
    // a change later.
    DigitWindow() {
        window.resize(200, 120);
        panel.setGeometry(10, 10, 180, 100);
        for (std::size_t i = 0; i < digits.size(); ++i) {
            digits[i] = new TDigit(&panel);
            digits[i]->move(5 + 50 * static_cast<int>(i), 5);
        }
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
    }
    DigitWindow(const DigitWindow&) = delete;
    DigitWindow& operator=(const DigitWindow&) = delete;

    // What the window shows, as the screen has it.
    QImage screen() {
        return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage();
    }
    // Cuts the digit's area out of a window shot; the digit's position has to be mapped, since it
    // is relative to the panel.
    QImage onScreen(const QImage& shot, const TDigit* digit) const {
        return shot.copy(QRect(digit->mapTo(&window, QPoint(0, 0)), digit->size()));
    }
    // The digit as its own paint event draws it.
    static QImage drawnBy(TDigit* digit) { return digit->grab().toImage(); }

    QWidget window;
    // Declared after window and so destroyed before it, which takes it out of the window's
    // children in time. The panel in turn deletes the digits, so the array only points at them.
    QWidget panel{&window};
    std::array<TDigit*, 3> digits{};
};

// A new child is stacked above its existing siblings, and one added to a visible parent stays
// hidden until show() is called.
QWidget* shownChild(QWidget& parent, const QRect& place) {
    auto* child = new QWidget(&parent);
    child->setGeometry(place);
    child->show();
    return child;
}

void changeTo(TDigit* digit, int value) {
    digit->changeFace(value, digit->colorOn());
}

TEST(PaintNow, ShowsTheDigitsAtOnceAsTheirPaintEventWouldWithoutPaintEvents) {
    DigitWindow w;
    auto& digits = w.digits;
    std::vector<std::unique_ptr<PaintCounter>> counters;
    for (TDigit* digit : digits)
        counters.push_back(std::make_unique<PaintCounter>(*digit));
    const QImage before = w.screen();
    changeTo(digits[0], 1);
    changeTo(digits[2], 8);

    // The middle digit is neither changed nor passed on, so it is covered by the check that the
    // rest of the window stays the same.
    const std::array<TDigit*, 2> changed = {digits[0], digits[2]};
    ASSERT_TRUE(PaintDigitsNow(changed));
    const QImage after = w.screen();
    // Nothing is left for the event loop.
    QCoreApplication::processEvents();
    // A count of zero after the event loop has run shows that neither the change of face nor the
    // direct painting left a repaint pending.
    for (const auto& counter : counters)
        EXPECT_EQ(counter->count(), 0);
    EXPECT_EQ(w.screen(), after);

    for (TDigit* digit : changed) {
        EXPECT_NE(w.onScreen(after, digit), w.onScreen(before, digit));
        EXPECT_EQ(w.onScreen(after, digit), DigitWindow::drawnBy(digit));
    }
    // Nothing else on the window changed.
    QImage rest = after;
    // Puts the old pixels back over the changed digits; any difference that remains was painted
    // outside them.
    for (TDigit* digit : changed)
        for (int y = 0; y < digit->height(); ++y)
            for (int x = 0; x < digit->width(); ++x) {
                const QPoint at = digit->mapTo(&w.window, QPoint(x, y));
                rest.setPixel(at, before.pixel(at));
            }
    EXPECT_EQ(rest, before);
}

// Where another widget could show over a digit, only a repaint puts the right
// pixels there.
TEST(PaintNow, PaintsNothingWhereTheDigitIsNotWholeOnScreen) {
    // The first digit starts at (5, 5) on the panel, which is (15, 15) in the window. So a 30 x 30
    // sibling of the panel at the window's corner reaches over it, and a panel cut to 40 pixels
    // leaves it only 35. Widgets that are hidden or lie below cannot cover it, so painting goes
    // ahead.
    const struct {
        const char* why;
        std::function<void(DigitWindow&)> arrange;
        bool paints;
    } cases[] = {
        {"a sibling above overlaps it",
         [](DigitWindow& t) {
             shownChild(t.panel, {40, 0, 20, 20});
         },
         false},
        {"a sibling above overlaps a parent",
         [](DigitWindow& t) {
             shownChild(t.window, {0, 0, 30, 30});
         },
         false},
        {"a parent cuts it off", [](DigitWindow& t) { t.panel.resize(40, 100); }, false},
        {"updates are off", [](DigitWindow& t) { t.window.setUpdatesEnabled(false); }, false},
        {"a hidden sibling above overlaps it",
         [](DigitWindow& t) {
             shownChild(t.panel, {0, 0, 60, 60})->hide();
         },
         true},
        {"a sibling below overlaps it",
         [](DigitWindow& t) {
             shownChild(t.panel, {0, 0, 60, 60})->lower();
         },
         true},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh window, since its arrangement is not undone.
        DigitWindow fixture;
        c.arrange(fixture);
        // Lets the arrangement reach the screen first, so the shot taken next already includes it.
        QCoreApplication::processEvents();
        const QImage before = fixture.screen();
        changeTo(fixture.digits[0], 1);
        const std::array<TDigit*, 1> changed = {fixture.digits[0]};
        EXPECT_EQ(PaintDigitsNow(changed), c.paints) << c.why;
        if (!c.paints) {
            // No events are processed after the change, so a difference here could only come from
            // the refused call itself.
            EXPECT_EQ(fixture.screen(), before) << c.why;
        }
    }
}

TEST(PaintNow, PaintsNothingInAHiddenWindow) {
    DigitWindow w;
    w.window.hide();
    changeTo(w.digits[0], 1);
    const std::array<TDigit*, 1> changed = {w.digits[0]};
    // A hidden window shows nothing that could be brought up to date, so the call reports that it
    // did not paint.
    EXPECT_FALSE(PaintDigitsNow(changed));
}

} // namespace
