// Keeping a result up to date on a worker: one job per burst of changes, one job at a
// time, the newest change worked out last; and what the race's standings drop.
#include "platform/LatestOnWorker.h"

#include "race/ranking/RaceStandings.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

namespace {

constexpr int waitMs = 10'000;

// Jobs that wait at a gate until the test lets them finish; each returns the number of
// its taking.
class GatedJobs {
public:
    ~GatedJobs() { gate.release(1'000); }

    template <typename Result> std::function<Result()> take(Result result) {
        ++taken;
        return [this, result] {
            started.release();
            gate.acquire();
            return result;
        };
    }
    bool waitForStart() {
        return QTest::qWaitFor([this] { return started.tryAcquire(); }, waitMs);
    }

    std::atomic<int> taken = 0;
    QSemaphore started;
    QSemaphore gate;
};

class LatestOnWorkerTest : public ::testing::Test {
protected:
    GatedJobs jobs;
    std::vector<int> delivered;
    // Last: waits for its job before the gate goes.
    LatestOnWorker<int> worker{[this] { return jobs.take(jobs.taken + 1); },
                               [this](int result) { delivered.push_back(result); }};
};

TEST_F(LatestOnWorkerTest, ABurstOfChangesMakesOneJobAtTheEventLoopsNextPass) {
    jobs.gate.release(100);
    worker.setActive(true);
    for (int change = 0; change < 5; ++change)
        worker.changed();
    EXPECT_EQ(jobs.taken, 0);
    worker.waitUntilDone();
    EXPECT_EQ(jobs.taken, 1);
    EXPECT_EQ(delivered, std::vector<int>{1});
    // Neither the pass the burst was waiting for nor the job's own finish makes another.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(jobs.taken, 1);
    EXPECT_EQ(delivered, std::vector<int>{1});
}

TEST_F(LatestOnWorkerTest, ChangesDuringAJobMakeOneMoreAfterIt) {
    worker.setActive(true);
    ASSERT_TRUE(jobs.waitForStart());
    for (int change = 0; change < 3; ++change) {
        worker.changed();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(jobs.taken, 1); // one at a time

    jobs.gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 1; }, waitMs));
    ASSERT_TRUE(jobs.waitForStart());
    EXPECT_EQ(jobs.taken, 2);
    jobs.gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 2; }, waitMs));
    EXPECT_EQ(delivered, (std::vector<int>{1, 2}));
    worker.waitUntilDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(jobs.taken, 2);
}

TEST_F(LatestOnWorkerTest, NothingRunsWhileInactiveAndTheChangesMeanwhileRunOnceAfter) {
    jobs.gate.release(100);
    worker.changed();
    worker.waitUntilDone();
    EXPECT_EQ(jobs.taken, 0);
    worker.setActive(true);
    worker.waitUntilDone();
    EXPECT_EQ(delivered, std::vector<int>{1});

    worker.setActive(false);
    worker.changed();
    worker.changed();
    worker.waitUntilDone();
    EXPECT_EQ(jobs.taken, 1);
    worker.setActive(true);
    worker.waitUntilDone();
    EXPECT_EQ(delivered, (std::vector<int>{1, 2}));
    // Active again without a change: nothing to work out.
    worker.setActive(false);
    worker.setActive(true);
    worker.waitUntilDone();
    EXPECT_EQ(jobs.taken, 2);
}

// The standings drop a ranking made for a race that was closed or replaced while the
// worker ranked it; the race that is open then gets its own.
class RaceStandingsWorkerTest : public ::testing::Test {
protected:
    static std::vector<Participant> startList(const char* category) {
        return {Participant{7,
                            QStringLiteral("Berg"),
                            QStringLiteral("Anna"),
                            {},
                            QString::fromUtf8(category),
                            std::nullopt}};
    }

    GatedJobs jobs;
    RaceStandings standings{[this] { return jobs.take(RankedRace()); }};
};

TEST_F(RaceStandingsWorkerTest, ARankingMadeBeforeTheRaceWasClosedIsNotTaken) {
    standings.setRace(startList("Damen"));
    ASSERT_TRUE(jobs.waitForStart());
    standings.clearRace();
    QSignalSpy rankingChanged(&standings, &RaceStandings::rankingChanged);
    jobs.gate.release(100);
    standings.waitUntilRanked();
    standings.waitUntilRanked();
    EXPECT_EQ(rankingChanged.count(), 0);
    EXPECT_FALSE(standings.placeOf());
    EXPECT_EQ(jobs.taken, 1);
}

TEST_F(RaceStandingsWorkerTest, TheRankingOfTheRaceBeforeIsDroppedAndTheOpenRaceIsRankedAfter) {
    standings.setRace(startList("Damen"));
    ASSERT_TRUE(jobs.waitForStart());
    standings.setRace(startList("Herren"));
    QSignalSpy rankingChanged(&standings, &RaceStandings::rankingChanged);
    jobs.gate.release(100);
    standings.waitUntilRanked(); // the first race's, dropped
    EXPECT_EQ(rankingChanged.count(), 0);
    standings.waitUntilRanked(); // the open race's
    EXPECT_EQ(rankingChanged.count(), 1);
    EXPECT_TRUE(standings.placeOf());
    EXPECT_EQ(jobs.taken, 2);
}

} // namespace
