/*
 * Turns snapshots and protocol lines into JSON messages and parses them back to check what a
 * reader receives. Snapshots are built either from a protocol, as the feed would have them, or by
 * hand with only the field under test set. The sequence number and the current tick are passed
 * along with the snapshot, since the message gives the clock's time at the moment of sending.
 */
#include "live/LiveJson.h"

#include "LiveProtocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Checks with EXPECT, as ASSERT cannot be used in a function that returns a value. A message that
// does not parse gives an empty object, and the caller's comparisons then fail too.
QJsonObject parsed(const QByteArray& message) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(message, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << message.toStdString();
    EXPECT_TRUE(document.isObject());
    return document.object();
}

TEST(LiveJsonTest, SnapshotCarriesClockRunOnCourseFinishersAndResults) {
    const QStringList protocol =
        LiveProtocolOf({{7, "Cara", "1.05,43"}, {2, "Bert", "59,99"}, {9, "Dora", ""}});
    const LiveClock clock{
        .state = LiveRunState::Running, .runTime = 2000, .tick = 1000, .fractionDigits = 1};
    const QJsonObject message = parsed(
        LiveSnapshotMessage(BuildLiveSnapshot(clock, *ParsedLiveProtocol(protocol)), 41, 1250));

    EXPECT_EQ(message["type"].toString(), "snapshot");
    EXPECT_EQ(message["seq"].toInteger(), 41);
    // The time is counted on to the tick of the message: 2000 + (1250 - 1000) = 2250.
    EXPECT_EQ(message["clock"].toObject(),
              (QJsonObject{{"state", "running"}, {"ms", 2250}, {"digits", 1}}));
    EXPECT_EQ(message["onCourse"].toObject(), (QJsonObject{{"number", 9}, {"name", "Dora"}}));
    // Newest first: Bert stands ahead of Cara because his run comes later in the protocol, not
    // because of his rank.
    EXPECT_EQ(message["lastFinishers"].toArray(),
              (QJsonArray{
                  QJsonObject{{"number", 2}, {"name", "Bert"}, {"time", "59,99"}, {"rank", 1}},
                  QJsonObject{{"number", 7}, {"name", "Cara"}, {"time", "1.05,43"}, {"rank", 2}}}));
    const QJsonArray categories = message["categories"].toArray();
    ASSERT_EQ(categories.size(), 1);
    EXPECT_EQ(categories[0].toObject()["name"].toString(), "");
    // The first has an empty string, not a zero; Cara's gap is 1.05,43 less 59,99.
    EXPECT_EQ(
        categories[0].toObject()["results"].toArray(),
        (QJsonArray{
            QJsonObject{
                {"number", 2}, {"name", "Bert"}, {"rank", 1}, {"time", "59,99"}, {"behind", ""}},
            QJsonObject{{"number", 7},
                        {"name", "Cara"},
                        {"rank", 2},
                        {"time", "1.05,43"},
                        {"behind", "+5,44"}}}));
}

TEST(LiveJsonTest, ClockStatesAndNoRunOnCourse) {
    const struct {
        LiveRunState state;
        const char* name;
    } cases[] = {{LiveRunState::Ready, "ready"},
                 {LiveRunState::Running, "running"},
                 {LiveRunState::Stopped, "stopped"}};
    for (const auto& c : cases) {
        const QJsonObject message =
            parsed(LiveSnapshotMessage(LiveSnapshot{.clock = {.state = c.state}}, 0, 0));
        EXPECT_EQ(message["clock"].toObject()["state"].toString(), c.name);
        // The key has to be there with the value null. A missing key would read as undefined, for
        // which isNull() is false.
        EXPECT_TRUE(message["onCourse"].isNull());
    }
}

// Names are data: quotes, backslashes, markup, control characters and letters outside
// ASCII come back exactly, and a run without a number has null, not 0.
TEST(LiveJsonTest, NamesAndLinesComeBackExactly) {
    // The last name joins a line separator outside ASCII with a control character, which JSON
    // allows only in escaped form.
    const QString names[] = {
        QStringLiteral("<img src=x onerror=alert(1)>"),
        QStringLiteral("\"Zoë\" \\ O'Brien </script>"),
        QStringLiteral("Jörg Müller-Straße"),
        QString::fromUtf8("\u2028\u0001"),
    };
    for (const QString& name : names) {
        const LiveSnapshot snapshot{.onCourse = LiveEntrant{.name = name}};
        const QJsonObject message = parsed(LiveSnapshotMessage(snapshot, 1, 0));
        EXPECT_EQ(message["onCourse"].toObject()["name"].toString(), name);
        EXPECT_TRUE(message["onCourse"].toObject()["number"].isNull());

        // The same text goes through the line message as well, so both kinds are held to the same
        // rule.
        const QJsonObject line = parsed(ProtocolLineMessage(7, name));
        EXPECT_EQ(line, (QJsonObject{{"type", "line"}, {"seq", 7}, {"text", name}}));
    }
}

// A message is one line of compact JSON, so line-based readers can split a stream.
TEST(LiveJsonTest, MessagesAreCompactSingleLines) {
    // The line break in the text has to come out escaped. The text has no space of its own, so one
    // in the message could only come from formatting.
    const QByteArray message = ProtocolLineMessage(3, QStringLiteral("a\nb"));
    EXPECT_FALSE(message.contains('\n'));
    EXPECT_FALSE(message.contains(' '));
}

} // namespace
