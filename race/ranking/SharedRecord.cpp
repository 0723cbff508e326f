/*
 * Cuts a growing record into chunks of 1024 events that are built once and then handed out again
 * by pointer. inFull_ counts the events held in full_, so take copies just what came after them,
 * and EventsOf joins the chunks in order.
 */
#include "race/ranking/SharedRecord.h"

#include <iterator>

namespace {

std::shared_ptr<const std::vector<TimingEvent>> chunkOf(const std::vector<TimingEvent>& record,
                                                        std::size_t from, std::size_t to) {
    const auto at = [&record](std::size_t index) {
        return record.begin() + static_cast<std::ptrdiff_t>(index);
    };
    return std::make_shared<const std::vector<TimingEvent>>(at(from), at(to));
}

} // namespace

SharedRecord::Chunks SharedRecord::take(const std::vector<TimingEvent>& record) {
    if (record.size() < inFull_)
        clear();
    // A first record of 2500 events fills two chunks here and leaves 452 events for the last one.
    while (record.size() - inFull_ >= chunkSize) {
        full_.push_back(chunkOf(record, inFull_, inFull_ + chunkSize));
        inFull_ += chunkSize;
    }
    Chunks chunks = full_;
    // This chunk stays out of full_, as it is still filling: the next take builds it anew.
    if (record.size() > inFull_)
        chunks.push_back(chunkOf(record, inFull_, record.size()));
    return chunks;
}

void SharedRecord::clear() {
    full_.clear();
    inFull_ = 0;
}

std::vector<TimingEvent> EventsOf(const SharedRecord::Chunks& chunks) {
    std::vector<TimingEvent> events;
    std::size_t count = 0;
    for (const auto& chunk : chunks)
        count += chunk->size();
    events.reserve(count);
    for (const auto& chunk : chunks)
        events.insert(events.end(), chunk->begin(), chunk->end());
    return events;
}
