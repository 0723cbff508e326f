#pragma once

#include "race/RaceTypes.h"

#include <cstddef>
#include <memory>
#include <vector>

// The race's timing record handed to a worker without copying a long day's record on the
// GUI thread at every line: the events in chunks that never change once full, shared by
// every job taken since; only the events of the chunk still filling are copied.
class SharedRecord {
public:
    using Chunks = std::vector<std::shared_ptr<const std::vector<TimingEvent>>>;

    // The record as it stands. A record only grows; a shorter one is another race's, and
    // is taken whole.
    Chunks take(const std::vector<TimingEvent>& record);
    // Forgets the chunks: the next record taken is another race's.
    void clear();

private:
    static constexpr std::size_t chunkSize = 1024;
    Chunks full_;
    std::size_t inFull_ = 0;
};

// Every event of the chunks, in order; on whichever thread.
std::vector<TimingEvent> EventsOf(const SharedRecord::Chunks& chunks);
