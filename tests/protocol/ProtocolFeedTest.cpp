// The protocol's feed: each line the program writes, at once and in order, and once per
// burst of changes one reading of the pane, shared by every reader and made only while
// some reader takes the readings.
#include "protocol/ProtocolFeed.h"

#include "protocol/ProtocolPane.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int waitMs = 10'000;

const QStringList runLines = {"     Nr. : 7 Cara", "H  Start : 00:00.00,00  10:00.00",
                              "H  Stopp :     1.05,43"};

class ProtocolFeedTest : public ::testing::Test {
protected:
    using Readings = std::vector<ParsedProtocolPtr>;

    QMetaObject::Connection follow(Readings& readings) {
        return QObject::connect(
            &feed, &ProtocolFeed::parsed,
            [&readings](const ParsedProtocolPtr& protocol) { readings.push_back(protocol); });
    }
    void write(const QStringList& lines) {
        for (const QString& line : lines)
            pane.AddProtocolLine(line);
    }
    static bool waitFor(const Readings& readings) {
        return QTest::qWaitFor([&readings] { return !readings.empty(); }, waitMs);
    }

    QPlainTextEdit memo;
    ProtocolPane pane{memo};
    ProtocolFeed feed{pane};
};

TEST_F(ProtocolFeedTest, ABurstIsReadOnceAndTheReadingIsSharedByEveryReader) {
    Readings first, second;
    follow(first);
    follow(second);
    write(runLines);
    EXPECT_TRUE(first.empty()) << "read at the event loop's next pass, not at each line";

    ASSERT_TRUE(waitFor(first));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(first.size(), 1U);
    ASSERT_EQ(second.size(), 1U);
    EXPECT_EQ(first[0], second[0]) << "one reading, not a copy per reader";
    EXPECT_EQ(feed.latest(), first[0]);
    EXPECT_EQ(first[0]->lines, runLines);
    EXPECT_EQ(first[0]->snapshot, pane.snapshot());
    ASSERT_EQ(first[0]->reading.runs.size(), 1U);
    EXPECT_EQ(first[0]->reading.runs[0].number, 7);
    EXPECT_TRUE(first[0]->reading.runs[0].finished());
}

TEST_F(ProtocolFeedTest, EachLineIsToldAtOnceInOrderBeforeItsReading) {
    QStringList told;
    Readings readings;
    QObject::connect(&feed, &ProtocolFeed::lineWritten,
                     [&told](const QString& line) { told.append(line); });
    follow(readings);
    for (const QString& line : runLines) {
        pane.AddProtocolLine(line);
        feed.tellLineWritten(line);
    }
    EXPECT_EQ(told, runLines);
    EXPECT_TRUE(readings.empty());
    feed.waitUntilParsed();
    ASSERT_EQ(readings.size(), 1U);
    EXPECT_EQ(readings[0]->lines, told);
}

TEST_F(ProtocolFeedTest, NothingIsReadWhileNoReaderTakesTheReadings) {
    write(runLines);
    QCoreApplication::processEvents();
    feed.waitUntilParsed();
    EXPECT_EQ(feed.latest(), EmptyParsedProtocol());

    // A reader that comes gets the protocol as it stands.
    Readings readings;
    const QMetaObject::Connection reader = follow(readings);
    ASSERT_TRUE(waitFor(readings));
    EXPECT_EQ(readings.back()->lines, runLines);

    // And once it goes, the changes are read no more, until a reader comes again.
    QObject::disconnect(reader);
    pane.AddProtocolLine(QStringLiteral("Bemerkung"));
    QCoreApplication::processEvents();
    feed.waitUntilParsed();
    EXPECT_EQ(feed.latest(), readings.back());
    Readings again;
    follow(again);
    feed.waitUntilParsed();
    ASSERT_EQ(again.size(), 1U);
    EXPECT_EQ(again[0]->lines.constLast(), QStringLiteral("Bemerkung"));
}

// A long day's protocol takes a while to read: a line written meanwhile is read after it,
// and the last reading delivered is of the pane as it stands.
TEST_F(ProtocolFeedTest, AChangeDuringAReadingIsReadAfterIt) {
    QStringList longDay;
    for (int run = 1; longDay.size() < 50'000; ++run)
        longDay << QStringLiteral("     Nr. : %1 Läufer %1").arg(run)
                << QStringLiteral("H  Start : 00:00.00,00  10:00.00")
                << QStringLiteral("H  Stopp :       59,99") << QString();
    pane.setLines(longDay);
    Readings readings;
    follow(readings);
    QCoreApplication::processEvents(); // the reading begins on a worker
    pane.AddProtocolLine(QStringLiteral("     Nr. : 1 Nachzügler"));

    feed.waitUntilParsed();
    ASSERT_FALSE(readings.empty());
    EXPECT_LE(readings.size(), 2U);
    EXPECT_EQ(readings.back()->lines.size(), longDay.size() + 1);
    EXPECT_EQ(readings.back()->lines.constLast(), QStringLiteral("     Nr. : 1 Nachzügler"));
    EXPECT_EQ(feed.latest(), readings.back());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_LE(readings.size(), 2U) << "nothing left to read";
}

} // namespace
