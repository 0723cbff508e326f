/*
 * Keeps timing events in memory and passes those not yet stored to the callback, oldest first.
 */
#include "race/TimingRecord.h"

TimingRecord::TimingRecord(std::vector<TimingEvent> stored, Store store)
    : events_(std::move(stored)), stored_(events_.size()), reader_(events_),
      store_(std::move(store)) {}

QString TimingRecord::add(const QString& line, std::optional<std::int64_t> tickMs,
                          const QDateTime& timeOfDay) {
    events_.push_back(reader_.read(line, tickMs, timeOfDay));
    // stored_ advances only on success: with 3 of 5 stored, a refusal leaves it at 3, and the next
    // call retries that event.
    while (stored_ < events_.size()) {
        if (QString problem = store_(events_[stored_]); !problem.isEmpty())
            return problem;
        ++stored_;
    }
    return {};
}
