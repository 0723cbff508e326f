#pragma once

#include "live/LiveJson.h"
#include "live/LiveSnapshot.h"

#include <QByteArray>
#include <QStringList>
#include <cstdint>

// What a reading PC makes of the race's messages: each protocol line once, by its
// number (a line that comes again after a lost connection or a restart of the timing
// PC is dropped), and the newest snapshot, its clock counting on from the moment it
// arrived. Messages it cannot read are dropped.
class BoardFeed {
public:
    // Whether the line was new. A broker may bring an older line again after a lost
    // connection, even after a newer one: only a number above all before counts.
    bool takeLine(const QByteArray& message);
    // `now` is this PC's tick counter when the message arrived.
    bool takeSnapshot(const QByteArray& message, std::uint32_t now);

    const QStringList& lines() const { return lines_; }
    LiveSequence lastSeq() const { return lastSeq_; }
    const LiveSnapshot& snapshot() const { return snapshot_; }

private:
    QStringList lines_;
    LiveSequence lastSeq_ = 0;
    LiveSnapshot snapshot_;
};

// The snapshot of a message made by LiveSnapshotMessage; nullopt for anything else.
std::optional<LiveSnapshot> ReadLiveSnapshot(const QByteArray& message, std::uint32_t now);
