#pragma once

#include <chrono>
#include <ctime>
#include <sys/types.h>

// A timer that sends a signal to the thread that created it: first after a
// delay, then again at a fixed interval until disarmed.
class PosixThreadAlarm {
public:
    explicit PosixThreadAlarm(int signal);
    ~PosixThreadAlarm();
    PosixThreadAlarm(const PosixThreadAlarm&) = delete;
    PosixThreadAlarm& operator=(const PosixThreadAlarm&) = delete;

    bool isValid() const { return valid_; }
    // True when created by the calling thread, whose alarm it is.
    bool belongsToThisThread() const;

    void arm(std::chrono::microseconds first, std::chrono::microseconds repeat);
    void disarm();

private:
    timer_t timer_{};
    pid_t thread_ = 0;
    bool valid_ = false;
};
