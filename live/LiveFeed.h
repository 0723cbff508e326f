#pragma once

#include "live/LiveJson.h"
#include "live/LiveSnapshot.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

// What the GUI thread hands over after a command or a new reading of the protocol: cheap
// to take (the reading is shared, not copied), and ranked on the receiver's thread.
struct LiveUpdate {
    LiveClock clock{};
    // Never null.
    ParsedProtocolPtr protocol = EmptyParsedProtocol();
    // The lines the program appended since the previous update, in order.
    QStringList newLines{};
    // Set while a race is open: its results take the place of the protocol's runs. Shared
    // read-only, so the receiver's thread reads it without a copy.
    std::optional<LiveRace> race{};
};

struct NumberedLine {
    LiveSequence seq = 0;
    QString text{};

    friend bool operator==(const NumberedLine&, const NumberedLine&) = default;
};

// The live state of one reader's thread: numbers the program's lines from 1, keeps the
// newest of them for readers that catch up, and holds the snapshot of the last update.
class LiveFeed {
public:
    explicit LiveFeed(std::size_t keptLines = 10000, LiveOptions options = {});

    // Numbers the update's new lines and rebuilds the snapshot from its reading.
    // Returns the lines just numbered.
    std::vector<NumberedLine> apply(const LiveUpdate& update);

    // The number of the last line so far (0 before the first).
    LiveSequence lastSeq() const { return lastSeq_; }
    const LiveSnapshot& snapshot() const { return snapshot_; }
    // The lines after `seq`, oldest first; nothing when some of them are no longer kept
    // (the reader starts again from a snapshot) or `seq` lies ahead of the feed.
    std::optional<std::vector<NumberedLine>> linesAfter(LiveSequence seq) const;

private:
    const std::size_t keptLines_;
    const LiveOptions options_;
    LiveSequence lastSeq_ = 0;
    std::deque<NumberedLine> kept_;
    LiveSnapshot snapshot_;
};
