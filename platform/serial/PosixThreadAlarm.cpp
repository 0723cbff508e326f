/*
 * Wraps a kernel timer that signals one thread, the one that ran the constructor. arm() and
 * disarm() set the same timer and do nothing if it could not be created.
 */
#include "platform/serial/PosixThreadAlarm.h"

#include <csignal>
#include <unistd.h>

#ifndef sigev_notify_thread_id
#define sigev_notify_thread_id _sigev_un._tid
#endif

namespace {

timespec timespecOf(std::chrono::microseconds duration) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    // The remainder stays below one second, as timespec requires: 2500000 microseconds become 2 s
    // and 500000000 ns.
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(duration - seconds);
    return {static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}

} // namespace

PosixThreadAlarm::PosixThreadAlarm(int signal) : thread_(gettid()) {
    sigevent event{};
    // A signal sent to the whole process could land in another thread and leave the blocked call
    // alone.
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = signal;
    event.sigev_notify_thread_id = thread_;
    valid_ = timer_create(CLOCK_MONOTONIC, &event, &timer_) == 0;
}

PosixThreadAlarm::~PosixThreadAlarm() {
    if (valid_)
        timer_delete(timer_);
}

bool PosixThreadAlarm::belongsToThisThread() const {
    return thread_ == gettid();
}

void PosixThreadAlarm::arm(std::chrono::microseconds first, std::chrono::microseconds repeat) {
    // itimerspec holds the interval before the first expiry, hence the swapped order.
    const itimerspec setting{timespecOf(repeat), timespecOf(first)};
    if (valid_)
        timer_settime(timer_, 0, &setting, nullptr);
}

void PosixThreadAlarm::disarm() {
    // A zero first expiry stops the timer.
    arm(std::chrono::microseconds::zero(), std::chrono::microseconds::zero());
}
