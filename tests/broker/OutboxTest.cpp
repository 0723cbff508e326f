/*
 * Checks the outbox's file by closing and reopening it, as a restarted program would. Each test
 * works on a path in a temporary folder of its own, and reads the result through pending(),
 * nextSequence() or the bytes of the file. The file is a log of lines: "S" carries the highest
 * number given, "P" a message and "A" an acknowledgement.
 */
#include "broker/Outbox.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class OutboxTest : public ::testing::Test {
protected:
    // A missing file reads the same as an empty one.
    QByteArray fileBytes() const {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeFile(const QByteArray& bytes) const {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static std::vector<qint64> numbers(const Outbox& outbox) {
        std::vector<qint64> result;
        for (const OutboxMessage& message : outbox.pending())
            result.push_back(message.sequence);
        return result;
    }

    // The folder must be declared before the path, which is computed from it.
    QTemporaryDir folder_;
    QString path_ = folder_.filePath(QStringLiteral("ausgang.dat"));
};

// What the broker has not acknowledged outlives the program; numbering goes on from
// the highest number ever given, also when nothing is left pending.
TEST_F(OutboxTest, WhatWasNotAcknowledgedComesBackInOrderAndTheNumberingGoesOn) {
    {
        // Each outbox ends with its block before the next opens the same file, so the next one
        // knows only what was written to disk.
        Outbox outbox(path_);
        EXPECT_EQ(outbox.nextSequence(), 1);
        for (const char* payload : {"eins", "zwei", "drei"})
            outbox.append("t", payload);
        outbox.sync();
        outbox.acknowledgeFirst();
    }
    {
        Outbox outbox(path_);
        EXPECT_EQ(numbers(outbox), (std::vector<qint64>{2, 3}));
        EXPECT_EQ(outbox.pending().front(),
                  (OutboxMessage{.sequence = 2, .topic = "t", .payload = "zwei"}));
        // Messages 2 and 3 are taken off here, so the third opening finds nothing pending, yet
        // must go on with 4 and not begin again at 1.
        outbox.acknowledgeFirst();
        outbox.acknowledgeFirst();
    }
    Outbox outbox(path_);
    EXPECT_TRUE(outbox.pending().empty());
    EXPECT_EQ(outbox.nextSequence(), 4);
    // Written afresh on opening: nothing but the numbering is left.
    EXPECT_EQ(fileBytes(), "S 3\n");
}

// A line counts only when it is complete. A record cut off after 7 bytes is dropped and its number
// 2 is given again. An "A 1" without its line end is ignored, so message 1 stays pending and may
// be sent twice rather than lost.
TEST_F(OutboxTest, ReadsWhatAKilledOrCutOffWriteLeft) {
    const QByteArray one = Outbox::Record({.sequence = 1, .topic = "t", .payload = "eins"});
    const QByteArray two = Outbox::Record({.sequence = 2, .topic = "t", .payload = "zwei"});
    struct Case {
        const char* name;
        QByteArray file;
        std::vector<qint64> pending;
        qint64 next;
    };
    const Case cases[] = {
        {"no file yet", {}, {}, 1},
        {"torn last record", one + two.left(7), {1}, 2},
        {"torn acknowledgement", one + two + "A 1", {1, 2}, 3},
        {"acknowledged", one + two + "A 1\n", {2}, 3},
        {"numbering kept",
         "S 41\n" + Outbox::Record({.sequence = 42, .topic = "t", .payload = "x"}),
         {42},
         43},
        {"garbage lines", "quatsch\nP x y z\nP 5 !! !!\n" + one, {1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path_);
        // A null array means that no file is made at all, which differs from writing an empty one.
        if (!c.file.isNull())
            writeFile(c.file);
        Outbox outbox(path_);
        EXPECT_EQ(numbers(outbox), c.pending);
        EXPECT_EQ(outbox.nextSequence(), c.next);
    }
}

TEST_F(OutboxTest, AMessageTheDiskRefusesStaysPendingInMemory) {
    Outbox outbox(QString{});
    // After sync() the message must still be in pending() under number 1, so it can be sent
    // although it was not stored.
    outbox.append("t", "eins");
    outbox.sync();
    EXPECT_EQ(numbers(outbox), (std::vector<qint64>{1}));
}

} // namespace
