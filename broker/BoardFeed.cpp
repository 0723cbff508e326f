/*
 * Turns JSON messages of a race into the lines and the snapshot that a reading PC holds. Both
 * kinds pass through one gate that checks syntax, type and sequence number before any other field
 * is read. After it, missing or odd fields fall back to defaults and ranges are clamped, so a
 * partly filled snapshot is still accepted. Lines accumulate in rising order of their numbers,
 * while a snapshot replaces the one before it as a whole.
 */
#include "broker/BoardFeed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// An empty object means refused: bad JSON, another type, or a seq that is missing, negative or not
// a number (the default -1 fails the test). An accepted object holds at least type and seq, so
// callers need only test isEmpty().
QJsonObject messageOfType(const QByteArray& message, QStringView type) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(message, &error);
    const QJsonObject object = document.object();
    if (error.error != QJsonParseError::NoError || object.value(u"type").toString() != type ||
        object.value(u"seq").toInteger(-1) < 0)
        return {};
    return object;
}

LiveEntrant entrantOf(const QJsonObject& object) {
    LiveEntrant entrant;
    // The number is set only from a JSON number; otherwise it keeps its default, and no 0 is
    // invented for an entrant without one.
    if (object.value(u"number").isDouble())
        entrant.number = object.value(u"number").toInt();
    entrant.name = object.value(u"name").toString();
    return entrant;
}

LiveRunState stateOf(const QString& name) {
    if (name == u"running")
        return LiveRunState::Running;
    if (name == u"stopped")
        return LiveRunState::Stopped;
    // An unknown or missing state also counts as ready.
    return LiveRunState::Ready;
}

std::vector<LiveResult> resultsOf(const QJsonValue& value) {
    std::vector<LiveResult> results;
    for (const QJsonValue& resultValue : value.toArray()) {
        const QJsonObject result = resultValue.toObject();
        QStringList runs;
        // A race has two runs at most, whatever a message claims.
        for (const QJsonValue& run : result.value(u"runs").toArray())
            if (runs.size() < 2)
                runs.append(run.toString());
        // A missing rank becomes 0, which the results table shows as an empty cell.
        results.push_back({.rank = result.value(u"rank").toInt(),
                           .entrant = entrantOf(result),
                           .time = result.value(u"time").toString(),
                           .behind = result.value(u"behind").toString(),
                           .runs = runs,
                           .status = result.value(u"status").toString()});
    }
    return results;
}

} // namespace

std::optional<LiveSnapshot> ReadLiveSnapshot(const QByteArray& message, std::uint32_t now) {
    const QJsonObject object = messageOfType(message, u"snapshot");
    if (object.isEmpty())
        return std::nullopt;
    LiveSnapshot snapshot;
    const QJsonObject clock = object.value(u"clock").toObject();
    snapshot.clock.state = stateOf(clock.value(u"state").toString());
    snapshot.clock.runTime = clock.value(u"ms").toInt();
    // Pairs the run time with this PC's own tick, since the sender's counter means nothing here:
    // the time shown can grow by the ticks passed since `now`.
    snapshot.clock.tick = now;
    // Missing digits give 2; a 5 becomes 2 and a -1 becomes 0.
    snapshot.clock.fractionDigits = std::clamp(clock.value(u"digits").toInt(2), 0, 2);
    if (object.value(u"onCourse").isObject())
        snapshot.onCourse = entrantOf(object.value(u"onCourse").toObject());
    for (const QJsonValue& value : object.value(u"lastFinishers").toArray()) {
        const QJsonObject finisher = value.toObject();
        snapshot.lastFinishers.push_back({.entrant = entrantOf(finisher),
                                          .time = finisher.value(u"time").toString(),
                                          .rank = finisher.value(u"rank").toInt()});
    }
    for (const QJsonValue& value : object.value(u"categories").toArray()) {
        const QJsonObject category = value.toObject();
        snapshot.categories.push_back({.name = category.value(u"name").toString(),
                                       .results = resultsOf(category.value(u"results"))});
    }
    // The results table makes its run columns from this value, so the clamp bounds them: a claimed
    // 7 becomes 2, a missing value 0.
    snapshot.raceRuns = std::clamp(object.value(u"raceRuns").toInt(), 0, 2);
    snapshot.forerunners = resultsOf(object.value(u"forerunners"));
    return snapshot;
}

bool BoardFeed::takeLine(const QByteArray& message) {
    const QJsonObject object = messageOfType(message, u"line");
    if (object.isEmpty())
        return false;
    const auto seq = static_cast<LiveSequence>(object.value(u"seq").toInteger());
    if (seq <= lastSeq_)
        return false;
    lastSeq_ = seq;
    lines_.append(object.value(u"text").toString());
    return true;
}

bool BoardFeed::takeSnapshot(const QByteArray& message, std::uint32_t now) {
    std::optional<LiveSnapshot> snapshot = ReadLiveSnapshot(message, now);
    // An unreadable message leaves the previous snapshot in place. Snapshots are not compared by
    // seq: the last to arrive counts.
    if (!snapshot)
        return false;
    snapshot_ = *std::move(snapshot);
    return true;
}
