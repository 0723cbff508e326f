// What a clock tick paints: the digits whose segments change, at once and in one pass,
// so that nothing is left for the event loop to wake up for.
#include "controls/TDigit.h"
#include "support/PaintCounter.h"
#include "timing/TimeDisplay.h"

#include <QCoreApplication>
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

    // Paints each digit of the display receives during `change` alone, before the
    // event loop has run, and then again after it has run.
    struct Paints {
        std::vector<int> during, afterEventLoop;
    };
    Paints paintsOf(const std::function<void()>& change) {
        QCoreApplication::processEvents();
        std::vector<std::unique_ptr<PaintCounter>> counters;
        for (TDigit* digit : display.digits())
            counters.push_back(std::make_unique<PaintCounter>(*digit));
        Paints paints;
        change();
        for (const auto& counter : counters)
            paints.during.push_back(counter->count());
        QCoreApplication::processEvents();
        for (const auto& counter : counters)
            paints.afterEventLoop.push_back(counter->count());
        return paints;
    }

    int indexOf(const TDigit* digit) const {
        const auto all = display.digits();
        return static_cast<int>(std::find(all.begin(), all.end(), digit) - all.begin());
    }

    std::vector<int> onlyPainted(std::initializer_list<const TDigit*> digits) const {
        std::vector<int> paints(16, 0);
        for (const TDigit* digit : digits)
            paints[static_cast<std::size_t>(indexOf(digit))] = 1;
        return paints;
    }

    QWidget owner;
    TimeDisplay display{&owner};
};

TEST_F(TimeDisplayPaint, ATickPaintsTheChangedDigitsAtOnceAndNothingElse) {
    display.ShowTime(1, 12340);
    const struct {
        std::int32_t milliseconds;
        std::initializer_list<const TDigit*> painted;
    } ticks[] = {
        {12350, {display.Digit8}},                 // hundredths only
        {12400, {display.Digit7, display.Digit8}}, // a tenth completes
        {12409, {}},                               // same hundredth: nothing
        {13000, {display.Digit6, display.Digit7}}, // the hundredths stay 0
        // The first minute lights its digit; the seconds fall back to 00.
        {60000, {display.Digit4, display.Digit5, display.Digit6}},
    };
    for (const auto& tick : ticks) {
        const Paints paints = paintsOf([&] { display.ShowTime(1, tick.milliseconds); });
        EXPECT_EQ(paints.during, onlyPainted(tick.painted)) << tick.milliseconds << " ms";
        EXPECT_EQ(paints.afterEventLoop, paints.during) << tick.milliseconds << " ms, posted";
    }
}

TEST_F(TimeDisplayPaint, AHiddenFractionDigitIsNotPaintedAndKeepsItsValue) {
    display.Digit8->hide();
    const Paints paints = paintsOf([&] { display.ShowTime(1, 10); });
    EXPECT_EQ(paints.afterEventLoop, onlyPainted({}));
    EXPECT_EQ(display.Digit8->value(), 1);
}

TEST_F(TimeDisplayPaint, ASplitRowLightsAndPaintsItsDigitsInOnePass) {
    const Paints paints = paintsOf([&] { display.ShowTime(2, 10); });
    // 0,01 lights the seconds and the fraction: three digits change colour.
    EXPECT_EQ(paints.during, onlyPainted({display.Digit19, display.Digit21, display.Digit22}));
    EXPECT_EQ(paints.afterEventLoop, paints.during);
}

} // namespace
