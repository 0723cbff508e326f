/*
 * Numbers new lines, keeps the newest for readers catching up and replaces the whole snapshot at
 * each update.
 */
#include "live/LiveFeed.h"

#include <utility>

LiveFeed::LiveFeed(std::size_t keptLines, LiveOptions options)
    : keptLines_(keptLines), options_(std::move(options)) {
    snapshot_.categories.push_back(LiveCategory{});
}

std::vector<NumberedLine> LiveFeed::apply(const LiveUpdate& update) {
    std::vector<NumberedLine> added;
    added.reserve(static_cast<std::size_t>(update.newLines.size()));
    for (const QString& line : update.newLines) {
        added.push_back(NumberedLine{.seq = ++lastSeq_, .text = line});
        kept_.push_back(added.back());
    }
    while (kept_.size() > keptLines_)
        kept_.pop_front();
    // Works on a copy, so that a race from one update does not linger in the next.
    LiveOptions options = options_;
    if (update.race)
        options.race = update.race;
    snapshot_ = BuildLiveSnapshot(update.clock, *update.protocol, options);
    return added;
}

std::optional<std::vector<NumberedLine>> LiveFeed::linesAfter(LiveSequence seq) const {
    if (seq > lastSeq_)
        return std::nullopt;
    // With 12 lines numbered and 10 kept this is 3: `seq` 2 gets all ten, `seq` 1 gets nothing.
    const LiveSequence firstKept = lastSeq_ - kept_.size() + 1;
    if (seq + 1 < firstKept)
        return std::nullopt;
    return std::vector<NumberedLine>(
        kept_.begin() + static_cast<std::ptrdiff_t>(seq + 1 - firstKept), kept_.end());
}
