// What a clock tick paints: the digits whose segments change, on the screen at once and
// in one pass, so that nothing is left for the event loop to wake up for.
#include "controls/TDigit.h"
#include "support/PaintCounter.h"
#include "timing/TimeDisplay.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class TimeDisplayPaint : public testing::Test {
protected:
    TimeDisplayPaint() {
        // As at start-up: both rows at zero, leading digits dimmed.
        display.ShowTime(1, 0);
        display.ShowTime(2, 0);
        owner.resize(491, 242);
        owner.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&owner));
        QCoreApplication::processEvents();
    }

    QImage screen() {
        return QGuiApplication::primaryScreen()->grabWindow(owner.winId()).toImage();
    }
    QImage onScreen(const QImage& shot, const TDigit* digit) const {
        return shot.copy(QRect(digit->mapTo(&owner, QPoint(0, 0)), digit->size()));
    }

    // What `change` alone does to the digits: which look different on the screen as
    // soon as it returns (1 in the digit's place), and the paint events each digit
    // receives when the event loop runs after it. A digit that changed must show on
    // the screen what its own paint event draws.
    struct Outcome {
        std::vector<int> changedOnScreen, paintsAfterwards;
    };
    Outcome outcomeOf(const std::function<void()>& change) {
        QCoreApplication::processEvents();
        const QImage before = screen();
        change();
        const QImage after = screen();

        Outcome outcome;
        {
            std::vector<std::unique_ptr<PaintCounter>> counters;
            for (TDigit* digit : display.digits())
                counters.push_back(std::make_unique<PaintCounter>(*digit));
            QCoreApplication::processEvents();
            for (const auto& counter : counters)
                outcome.paintsAfterwards.push_back(counter->count());
        }
        for (TDigit* digit : display.digits()) {
            const bool changed = onScreen(after, digit) != onScreen(before, digit);
            outcome.changedOnScreen.push_back(changed ? 1 : 0);
            if (changed) {
                EXPECT_EQ(onScreen(after, digit), digit->grab().toImage());
            }
        }
        return outcome;
    }

    int indexOf(const TDigit* digit) const {
        const auto all = display.digits();
        return static_cast<int>(std::find(all.begin(), all.end(), digit) - all.begin());
    }

    std::vector<int> only(std::initializer_list<const TDigit*> digits) const {
        std::vector<int> marks(16, 0);
        for (const TDigit* digit : digits)
            marks[static_cast<std::size_t>(indexOf(digit))] = 1;
        return marks;
    }

    QWidget owner;
    TimeDisplay display{&owner};
};

TEST_F(TimeDisplayPaint, ATickShowsTheChangedDigitsAtOnceAndNothingElse) {
    display.ShowTime(1, 12340);
    const struct {
        std::int32_t milliseconds;
        std::initializer_list<const TDigit*> changed;
    } ticks[] = {
        {12350, {display.Digit8}},                 // hundredths only
        {12400, {display.Digit7, display.Digit8}}, // a tenth completes
        {12409, {}},                               // same hundredth: nothing
        {13000, {display.Digit6, display.Digit7}}, // the hundredths stay 0
        // The first minute lights its digit; the seconds fall back to 00.
        {60000, {display.Digit4, display.Digit5, display.Digit6}},
    };
    for (const auto& tick : ticks) {
        const Outcome outcome = outcomeOf([&] { display.ShowTime(1, tick.milliseconds); });
        EXPECT_EQ(outcome.changedOnScreen, only(tick.changed)) << tick.milliseconds << " ms";
        EXPECT_EQ(outcome.paintsAfterwards, only({})) << tick.milliseconds << " ms, posted";
    }
}

TEST_F(TimeDisplayPaint, AHiddenFractionDigitIsNotPaintedAndKeepsItsValue) {
    display.Digit8->hide();
    const Outcome outcome = outcomeOf([&] { display.ShowTime(1, 10); });
    EXPECT_EQ(outcome.changedOnScreen, only({}));
    EXPECT_EQ(outcome.paintsAfterwards, only({}));
    EXPECT_EQ(display.Digit8->value(), 1);
}

TEST_F(TimeDisplayPaint, ASplitRowLightsAndShowsItsDigitsInOnePass) {
    const Outcome outcome = outcomeOf([&] { display.ShowTime(2, 10); });
    // 0,01 lights the seconds and the fraction: three digits change colour.
    EXPECT_EQ(outcome.changedOnScreen, only({display.Digit19, display.Digit21, display.Digit22}));
    EXPECT_EQ(outcome.paintsAfterwards, only({}));
}

// A widget over a digit must stay on top: the tick then repaints the usual way,
// still at once.
TEST_F(TimeDisplayPaint, ACoveredDigitIsRepaintedAtOnceUnderWhatCoversIt) {
    auto* cover = new QWidget(&display);
    cover->setGeometry(display.Digit8->x(), display.Digit8->y(), 10, 10);
    cover->setAutoFillBackground(true);
    cover->show();
    display.ShowTime(1, 12340);
    QCoreApplication::processEvents();

    int paints = 0;
    {
        const PaintCounter counter(*display.Digit8);
        display.ShowTime(1, 12350);
        EXPECT_EQ(counter.count(), 1);
        QCoreApplication::processEvents();
        paints = counter.count();
    }
    EXPECT_EQ(paints, 1) << "painted again by the event loop";

    const QImage shot = screen();
    EXPECT_EQ(shot.copy(QRect(cover->mapTo(&owner, QPoint(0, 0)), cover->size())),
              cover->grab().toImage());
    const QRect belowCover(0, cover->height(), display.Digit8->width(),
                           display.Digit8->height() - cover->height());
    EXPECT_EQ(onScreen(shot, display.Digit8).copy(belowCover),
              display.Digit8->grab().toImage().copy(belowCover));
}

} // namespace
