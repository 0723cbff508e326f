#pragma once

#include "race/RaceRecord.h"
#include "race/RaceTypes.h"

#include <QDateTime>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

// The open race's timing record: every event in memory at once, and in the race file as
// soon as the file takes it. An event the file refuses (a full disk, a drive pulled out)
// waits in memory and goes in, in its order, before the next one; none is dropped, and
// the results follow the record in memory meanwhile.
class TimingRecord {
public:
    // Stores one event; returns why not, or nothing when it is stored.
    using Store = std::function<QString(const TimingEvent&)>;

    TimingRecord(std::vector<TimingEvent> stored, Store store);

    // Records a line the program writes, before the protocol takes it. Returns why the
    // file did not take it or one still waiting before it; empty once all are stored.
    QString add(const QString& line, std::optional<std::int64_t> tickMs,
                const QDateTime& timeOfDay);
    const std::vector<TimingEvent>& events() const { return events_; }
    // How many events the file has not taken yet.
    std::size_t waiting() const { return events_.size() - stored_; }

private:
    std::vector<TimingEvent> events_;
    std::size_t stored_;
    TimingEventReader reader_;
    Store store_;
};
