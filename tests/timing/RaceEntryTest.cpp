// The run commands of a race: abandoning a run, the run of the race, and a start list
// that fills in names and picks the next start number.
#include "protocol/format/ProtocolLines.h"
#include "timing/RunWindow.h"
#include "timing/StartOrder.h"

#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

// A start list held in memory. The vector keeps the order in which the numbers start, which need
// not be ascending.
class FakeStartOrder final : public StartOrder {
public:
    explicit FakeStartOrder(std::vector<std::pair<int, QString>> list) : list_(std::move(list)) {}
    std::vector<int> startNumbers() const override {
        std::vector<int> numbers;
        for (const auto& [number, name] : list_)
            numbers.push_back(number);
        return numbers;
    }
    std::optional<QString> nameOf(int startNumber) const override {
        for (const auto& [number, name] : list_) {
            if (number == startNumber)
                return name;
        }
        // No value means that the number is not on the list, which differs from a listed number
        // with an empty name.
        return std::nullopt;
    }

private:
    std::vector<std::pair<int, QString>> list_;
};

class RaceEntryTest : public ::testing::Test {
protected:
    RaceEntryTest() {
        w.platform.ticks.value = 5'000'000;
        w.platform.wallClock.value = QDateTime(QDate(2027, 1, 17), QTime(10, 0, 0));
    }
    RunController& run() { return *w.controller; }
    // One complete run from START to RESET, 41.2 seconds long. The RESET at its end is what moves
    // the start number on, so the tests look at seStartN right after it.
    void timedRun() {
        w.mStart->trigger();
        w.platform.ticks.value += 41'200;
        w.mStop->trigger();
        w.mReset->trigger();
    }

    RunWindow w;
    // The order 10, 3, 7, 12 is deliberately not numeric: a successor found by counting up would
    // differ from the one found by the list.
    FakeStartOrder list{{{10, QStringLiteral("Müller Jörg")},
                         {3, QStringLiteral("Ünal Ayşe")},
                         {7, QStringLiteral("Berg Anna")},
                         {12, QStringLiteral("Cerny Tom")}}};
};

TEST_F(RaceEntryTest, AbandonEndsTheRunWithoutATimeAndTheSameNumberStartsAgain) {
    w.showActive();
    w.seStartN->setValue(5);
    w.editStartN->setText(QStringLiteral("Anna"));
    // Nothing to abandon before a start.
    QTest::keyClick(&w.window, Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(w.protocolLines().isEmpty());
    EXPECT_FALSE(w.mAbort->isEnabled());

    QTest::keyClick(&w.window, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(w.mAbort->isEnabled());
    EXPECT_EQ(w.storedStamp(), DateTimeToOleDate(w.platform.wallClock.value));
    w.platform.ticks.value += 2'107;
    // Fires the clock's signal by hand so that the display has left zero; the zero expected after
    // the abandon is then a real reset.
    QMetaObject::invokeMethod(w.Clock, "timeout");
    QTest::keyClick(&w.window, Qt::Key_R, Qt::AltModifier);

    // The 2107 ms are cut, not rounded, to 2,10. The empty line that RESET writes after a finished
    // run is written here by the abandon itself.
    EXPECT_EQ(w.protocolLines(),
              (QStringList{"     Nr. : 5 Anna", "H  Start : 00:00.00,00  10:00.00",
                           "H  Abbruch:        2,10", ""}));
    EXPECT_EQ(run().model().state(), RunState::Ready);
    EXPECT_FALSE(w.mAbort->isEnabled());
    EXPECT_TRUE(w.mStart->isEnabled());
    EXPECT_FALSE(w.mReset->isEnabled());
    EXPECT_FALSE(w.Clock->isActive());
    EXPECT_EQ(w.shownTime(1), QStringLiteral("00:00.00,00"));
    EXPECT_EQ(w.storedStamp(), 0.0) << "an abandoned run is nothing to resume";
    EXPECT_EQ(w.seStartN->value(), 5) << "the false starter starts again";
    w.backup->WaitForBackup();

    QTest::keyClick(&w.window, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(w.protocolLines().mid(4, 1), QStringList{"     Nr. : 5 Anna"})
        << "no second empty line before the new start";
    // Abandoning after STOPP is refused: the time stands.
    w.mStop->trigger();
    const QStringList stopped = w.protocolLines();
    // Tried through the menu item and directly on the controller, since a disabled item would hide
    // a controller that accepts the command.
    w.mAbort->trigger();
    run().abandon(w.platform.ticks.value);
    EXPECT_EQ(w.protocolLines(), stopped);
}

TEST_F(RaceEntryTest, TheRunOfTheRaceIsSwitchedBetweenRunsOnly) {
    EXPECT_EQ(run().raceRun(), 1);
    EXPECT_TRUE(run().switchRaceRun(2));
    EXPECT_EQ(w.protocolLines(), QStringList{ProtocolLines::RaceRunLine(2)});
    EXPECT_EQ(run().raceRun(), 2);
    w.mStart->trigger();
    EXPECT_FALSE(run().switchRaceRun(1)) << "a run that is going keeps its run of the race";
    EXPECT_EQ(run().raceRun(), 2);
    w.mStop->trigger();
    // A stopped run no longer blocks the switch, even before its RESET.
    EXPECT_TRUE(run().switchRaceRun(1));
    EXPECT_EQ(run().raceRun(), 1);
}

TEST_F(RaceEntryTest, ResetMovesToTheNextStartNumberThatHasNotRunInThisRun) {
    run().setStartOrder(&list);
    w.seStartN->setValue(10);
    // After 10 comes 3, its successor in the list.
    timedRun();
    EXPECT_EQ(w.seStartN->value(), 3);
    // 7 was given a status in this run: it is done too.
    w.Memo1->appendPlainText(ProtocolLines::StatusLine(7, 1, RunStatus::Dns, {}));
    // This times 3. Its successor 7 already has a status line, so the choice falls on 12.
    timedRun();
    EXPECT_EQ(w.seStartN->value(), 12);
    // 12 is late: the operator times 7 after all, and the next is the one left out.
    w.seStartN->setValue(7);
    timedRun();
    // From 7 the search goes forward to 12, which has no time yet.
    EXPECT_EQ(w.seStartN->value(), 12);
    timedRun();
    // With 10, 3, 7 and 12 done, the list offers nothing and the last number is raised by one.
    EXPECT_EQ(w.seStartN->value(), 13) << "all have run: numbers go on one by one";

    // The second run starts from the list's beginning, and counts only its own starts.
    ASSERT_TRUE(run().switchRaceRun(2));
    EXPECT_EQ(w.seStartN->value(), 10);
    w.seStartN->setValue(3);
    timedRun();
    // 10 has not run in the second run, but the search goes forward from 3 first and finds 7.
    EXPECT_EQ(w.seStartN->value(), 7);
    // An abandoned start has started: after the next RESET it is done as well.
    w.mStart->trigger();
    w.mAbort->trigger();
    // Abandoning leaves the number where it is; the move to 12 comes with the RESET of the
    // repeated run.
    EXPECT_EQ(w.seStartN->value(), 7);
    timedRun();
    EXPECT_EQ(w.seStartN->value(), 12);
}

// Follows one name field through its sources: filled from the list, cleared with its number,
// replaced after a number was typed, and left alone once the operator has typed a name.
TEST_F(RaceEntryTest, AStartNumberFillsInItsNameUnlessTheOperatorTypedOne) {
    w.showActive();
    run().setStartOrder(&list);
    EXPECT_EQ(w.editStartN->text(), QString()) << "1 is not on the list";
    w.seStartN->setValue(3);
    EXPECT_EQ(w.editStartN->text(), QStringLiteral("Ünal Ayşe"));
    w.seStartN->setValue(4);
    EXPECT_EQ(w.editStartN->text(), QString()) << "a filled name goes with its number";

    // A number typed into the name field fills in its name too.
    w.editStartN->setFocus();
    QTest::keyClicks(w.editStartN, QStringLiteral("12"));
    QTest::keyClick(w.editStartN, Qt::Key_Return);
    EXPECT_EQ(w.seStartN->value(), 12);
    EXPECT_EQ(w.editStartN->text(), QStringLiteral("Cerny Tom"));
    w.mStart->trigger();
    EXPECT_EQ(w.protocolLines().constFirst(), QStringLiteral("     Nr. : 12 Cerny Tom"));
    w.mStop->trigger();
    w.mReset->trigger();
    // 12 is the last on the list, so the search wraps to the beginning, where 10 has not run.
    EXPECT_EQ(w.seStartN->value(), 10);
    EXPECT_EQ(w.editStartN->text(), QStringLiteral("Müller Jörg"));

    // What the operator typed stays, whatever the number.
    w.editStartN->setFocus();
    w.editStartN->selectAll();
    QTest::keyClicks(w.editStartN, QStringLiteral("Gast"));
    // Leaving the field ends the entry. "Gast" is no number, so it stays as a name, and the change
    // to 7 must not replace it with "Berg Anna".
    w.LedSignal->setFocus();
    w.seStartN->setValue(7);
    EXPECT_EQ(w.editStartN->text(), QStringLiteral("Gast"));

    // Without a start list the field is left alone.
    run().setStartOrder(nullptr);
    w.editStartN->clear();
    w.seStartN->setValue(3);
    EXPECT_EQ(w.editStartN->text(), QString());
}

// The search runs from the current number to the end of the list and then from the beginning,
// skipping those done. With 3, 7 and 12 done, 3 leads to 10; with only 7 done, 7 leads to 12,
// although 10 and 3 are open.
TEST(NextStartNumber, GoesOnInStartOrderAndBackForOnesLeftOut) {
    const std::vector<int> order{10, 3, 7, 12};
    struct Case {
        int current;
        std::set<int> done;
        std::optional<int> next;
    };
    // 99 and 0 are not on the list: the search then starts at its beginning, so 99 with 10 done
    // gives 3. With all four done there is no next number.
    const Case cases[] = {
        {10, {10}, 3},     {3, {10, 3}, 7},     {7, {10, 3, 7}, 12},
        {12, {3, 12}, 10}, {3, {3, 7, 12}, 10}, {12, {10, 3, 7, 12}, std::nullopt},
        {99, {10}, 3},     {0, {}, 10},         {7, {7}, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextStartNumber(order, c.current, c.done), c.next) << c.current;
    EXPECT_EQ(NextStartNumber({}, 1, {}), std::nullopt);
}

} // namespace
