/*
 * Tests the background writer of backup snapshots against a disk the test controls. The test
 * thread submits snapshots, and the writer calls the given function, which blocks in GatedDisk
 * until the test lets a write through. So each test can hold a write in progress, submit more or
 * switch failures on, and then check what was written and which failure is reported. In each test
 * the disk is declared before the writer, because the writer's function refers to it and must not
 * outlive it.
 */
#include "protocol/BackupWriter.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

ProtocolSnapshot snapshotOf(const QString& text) {
    return {text};
}

// A disk that takes a write only when the test lets it, and fails on request.
class GatedDisk {
public:
    void write(const ProtocolSnapshot& snapshot) {
        std::unique_lock lock(mutex_);
        // Noted before the wait, so waitForStart can return while this write is still held back.
        started_.push_back(snapshot.front());
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_ > 0; });
        // Each permit lets one write through, whether it succeeds or fails. Permits add up, so
        // they may be given before the write arrives.
        --open_;
        // Read after the gate, so setFailing still decides the outcome of a write that is already
        // waiting.
        if (failing_)
            throw std::runtime_error("No space left on device");
        written_.push_back(snapshot.front());
    }
    void letOneThrough() {
        const std::scoped_lock lock(mutex_);
        ++open_;
        changed_.notify_all();
    }
    // The count covers every start since the disk was made, failed ones included: 2 means the
    // second attempt has begun.
    void waitForStart(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return static_cast<std::size_t>(started_.size()) >= count; });
    }
    void setFailing(bool failing) {
        const std::scoped_lock lock(mutex_);
        failing_ = failing;
    }
    QStringList written() const {
        const std::scoped_lock lock(mutex_);
        return written_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    QStringList started_;
    QStringList written_;
    int open_ = 0;
    bool failing_ = false;
};

TEST(BackupWriter, WritesInOrderAndTheNewestSnapshotOvertakesTheWaitingOnes) {
    GatedDisk disk;
    BackupWriter writer([&](const ProtocolSnapshot& s) { disk.write(s); });
    writer.submit(snapshotOf(QStringLiteral("1")));
    disk.waitForStart(1); // "1" is on its way to the disk, which is slow
    writer.submit(snapshotOf(QStringLiteral("1 2")));
    writer.submit(snapshotOf(QStringLiteral("1 2 3")));
    // Two permits for three snapshots: "1" is already under way, and "1 2 3" replaces the waiting
    // "1 2". A writer that wrote all three would block on the third and never become idle.
    disk.letOneThrough();
    disk.letOneThrough();
    writer.waitUntilIdle();
    EXPECT_EQ(disk.written(), QStringList({QStringLiteral("1"), QStringLiteral("1 2 3")}));
}

TEST(BackupWriter, FinishWaitsForTheLastWrite) {
    GatedDisk disk;
    BackupWriter writer([&](const ProtocolSnapshot& s) { disk.write(s); });
    writer.submit(snapshotOf(QStringLiteral("last")));
    disk.waitForStart(1);
    disk.letOneThrough();
    EXPECT_TRUE(writer.finish().isEmpty());
    EXPECT_EQ(disk.written(), QStringList{QStringLiteral("last")});
}

TEST(BackupWriter, AFailureIsReportedAndTheSnapshotWrittenAgainUntilItSucceeds) {
    GatedDisk disk;
    disk.setFailing(true);
    BackupWriter writer([&](const ProtocolSnapshot& s) { disk.write(s); }, nullptr,
                        std::chrono::milliseconds(1));
    QSignalSpy changes(&writer, &BackupWriter::failureChanged);
    writer.submit(snapshotOf(QStringLiteral("run 1")));
    disk.letOneThrough();
    disk.waitForStart(2); // the failed write comes back by itself after the pause
    EXPECT_TRUE(writer.failure().contains(QStringLiteral("No space left on device")));

    // The second attempt is held at the gate at this point, so it is the one that succeeds.
    disk.setFailing(false);
    disk.letOneThrough();
    writer.waitUntilIdle();
    // qWaitFor keeps this thread's event loop running, which a plain wait would block.
    ASSERT_TRUE(QTest::qWaitFor([&] { return writer.failure().isEmpty(); }));
    EXPECT_EQ(disk.written(), QStringList{QStringLiteral("run 1")});
    // Receivers on this thread hear of the failure and of its end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.size() == 2; }));
    EXPECT_FALSE(changes[0][0].toString().isEmpty());
    EXPECT_TRUE(changes[1][0].toString().isEmpty());
}

// The pause of an hour rules out a retry by itself, so the second attempt must come from finish().
TEST(BackupWriter, AtTheEndAFailedWriteIsTriedOnceMoreAndItsFailureReturned) {
    GatedDisk disk;
    disk.setFailing(true);
    BackupWriter writer([&](const ProtocolSnapshot& s) { disk.write(s); }, nullptr,
                        std::chrono::hours(1));
    writer.submit(snapshotOf(QStringLiteral("run 1")));
    disk.letOneThrough();
    // A failed snapshot waiting for its retry counts as idle, or this would block for the hour.
    writer.waitUntilIdle();
    // Given in advance, because finish() blocks this thread until the last attempt is through.
    disk.letOneThrough();
    EXPECT_TRUE(writer.finish().contains(QStringLiteral("No space left on device")));
}

} // namespace
