/*
 * Turns the live state into JSON objects, and those into bytes for sending. Small helpers each
 * build one part, from entrant to result to category, and the snapshot puts them together; the
 * message functions only serialize the finished objects, so both forms have the same content.
 * Whether a race is open is decided once, from the snapshot's `raceRuns`, and passed down to the
 * results.
 */
#include "live/LiveJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace {

// Ready leaves the switch for the last return, which also covers a value outside the enum.
QString stateName(LiveRunState state) {
    switch (state) {
    case LiveRunState::Running:
        return QStringLiteral("running");
    case LiveRunState::Stopped:
        return QStringLiteral("stopped");
    case LiveRunState::Ready:
        break;
    }
    return QStringLiteral("ready");
}

// A missing start number becomes null, so the key "number" is there for every entrant.
QJsonValue numberJson(const std::optional<int>& number) {
    return number ? QJsonValue(*number) : QJsonValue(QJsonValue::Null);
}

// Finishers and results start from this object and add their own keys to it.
QJsonObject entrantJson(const LiveEntrant& entrant) {
    return {{QStringLiteral("number"), numberJson(entrant.number)},
            {QStringLiteral("name"), entrant.name}};
}

QJsonArray finishersJson(const std::vector<LiveFinisher>& finishers) {
    QJsonArray array;
    for (const LiveFinisher& finisher : finishers) {
        QJsonObject object = entrantJson(finisher.entrant);
        object.insert(QStringLiteral("time"), finisher.time);
        object.insert(QStringLiteral("rank"), finisher.rank);
        array.append(object);
    }
    return array;
}

// A race's results carry each run and the status; without a race there are none.
QJsonArray resultsJson(const std::vector<LiveResult>& results, bool race) {
    QJsonArray array;
    for (const LiveResult& result : results) {
        QJsonObject object = entrantJson(result.entrant);
        object.insert(QStringLiteral("rank"), result.rank);
        object.insert(QStringLiteral("time"), result.time);
        object.insert(QStringLiteral("behind"), result.behind);
        if (race) {
            object.insert(QStringLiteral("runs"), QJsonArray::fromStringList(result.runs));
            object.insert(QStringLiteral("status"), result.status);
        }
        array.append(object);
    }
    return array;
}

QJsonArray categoriesJson(const std::vector<LiveCategory>& categories, bool race) {
    QJsonArray array;
    for (const LiveCategory& category : categories)
        array.append(QJsonObject{{QStringLiteral("name"), category.name},
                                 {QStringLiteral("results"), resultsJson(category.results, race)}});
    return array;
}

// JSON numbers are doubles: a sequence stays exact up to 2^53, far beyond any race.
QJsonValue sequenceJson(LiveSequence seq) {
    // QJsonValue has no constructor for unsigned 64-bit numbers, so without the cast the call
    // would be ambiguous.
    return QJsonValue(static_cast<qint64>(seq));
}

// The compact form has no line breaks, and those inside strings are escaped, so a message is a
// single line.
QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// The time is worked out for `now`, not for the tick stored in the clock, so one snapshot can be
// sent again later with a current "ms".
QJsonObject LiveClockJson(const LiveClock& clock, std::uint32_t now) {
    return {{QStringLiteral("state"), stateName(clock.state)},
            {QStringLiteral("ms"), clock.runTimeAt(now)},
            {QStringLiteral("digits"), clock.fractionDigits}};
}

QJsonObject LiveSnapshotJson(const LiveSnapshot& snapshot, LiveSequence seq, std::uint32_t now) {
    // Without a race "raceRuns" and "forerunners" are left out, not sent as 0 or an empty list,
    // and results lack "runs" and "status".
    const bool race = snapshot.raceRuns > 0;
    QJsonObject object{{QStringLiteral("type"), QStringLiteral("snapshot")},
            {QStringLiteral("seq"), sequenceJson(seq)},
            {QStringLiteral("clock"), LiveClockJson(snapshot.clock, now)},
            {QStringLiteral("onCourse"), snapshot.onCourse
                                             ? QJsonValue(entrantJson(*snapshot.onCourse))
                                             : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("lastFinishers"), finishersJson(snapshot.lastFinishers)},
            {QStringLiteral("categories"), categoriesJson(snapshot.categories, race)}};
    if (race) {
        object.insert(QStringLiteral("raceRuns"), snapshot.raceRuns);
        object.insert(QStringLiteral("forerunners"), resultsJson(snapshot.forerunners, true));
    }
    return object;
}

QJsonObject ProtocolLineJson(LiveSequence seq, const QString& line) {
    return {{QStringLiteral("type"), QStringLiteral("line")},
            {QStringLiteral("seq"), sequenceJson(seq)},
            {QStringLiteral("text"), line}};
}

QByteArray LiveSnapshotMessage(const LiveSnapshot& snapshot, LiveSequence seq, std::uint32_t now) {
    return compact(LiveSnapshotJson(snapshot, seq, now));
}

QByteArray ProtocolLineMessage(LiveSequence seq, const QString& line) {
    return compact(ProtocolLineJson(seq, line));
}
