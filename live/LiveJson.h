#pragma once

#include "live/LiveSnapshot.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <cstdint>

// The live state as JSON, the one form every reader gets (the web page, its polling
// clients, the broker). Every message is one object with a "type" and a "seq":
//
//   {"type":"snapshot","seq":41,"clock":{...},"onCourse":{...}|null,
//    "lastFinishers":[...],"categories":[{"name":"","results":[...]}]}
//   {"type":"line","seq":42,"text":"H  Stopp :     1.05,43"}
//
// Lines are numbered from 1 in the order the program wrote them; a snapshot carries the
// number of the last line it includes, so a reader that has it needs only the lines
// after it, and a gap in the numbers tells it to fetch a snapshot again.
//
// The clock is {"state":"ready"|"running"|"stopped","ms":...,"digits":0..2}: `ms` is the
// running time at the moment the message was made (`now`, a tick counter reading), so a
// client counts on from the moment it received it.
//
// While a race is open the snapshot also has "raceRuns" (1 or 2) and "forerunners" (as
// results, never ranked), and each result has "runs" (each run's time or status, "" while
// it is to come) and "status" ("DNF", "DNS", "DSQ", "Vorläufer" or ""); "time" is then
// the total of the runs ranked so far and "rank" 0 for anyone not ranked.

using LiveSequence = std::uint64_t;

QJsonObject LiveClockJson(const LiveClock& clock, std::uint32_t now);
QJsonObject LiveSnapshotJson(const LiveSnapshot& snapshot, LiveSequence seq, std::uint32_t now);
QJsonObject ProtocolLineJson(LiveSequence seq, const QString& line);

// The same objects as compact UTF-8 bytes, ready to send.
QByteArray LiveSnapshotMessage(const LiveSnapshot& snapshot, LiveSequence seq, std::uint32_t now);
QByteArray ProtocolLineMessage(LiveSequence seq, const QString& line);
