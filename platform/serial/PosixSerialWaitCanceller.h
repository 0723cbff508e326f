#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>

class PosixThreadAlarm;

// Lets one thread run blocking system calls that another thread can end at any
// moment. cancel() interrupts the call with a signal whose handler is installed
// without SA_RESTART, so the call returns EINTR instead of being restarted. A
// signal that lands just before the call is entered would be lost, so cancel()
// repeats it every millisecond until the waiting thread has left the call.
//
// The same signal bounds a call in time: a timer of the waiting thread sends it
// when the limit has passed, and again every few milliseconds after that, in
// case the first one came before the call was entered.
class PosixSerialWaitCanceller {
public:
    PosixSerialWaitCanceller();
    ~PosixSerialWaitCanceller();
    PosixSerialWaitCanceller(const PosixSerialWaitCanceller&) = delete;
    PosixSerialWaitCanceller& operator=(const PosixSerialWaitCanceller&) = delete;

    // Runs `call` (returning 0 or an errno) on the calling thread and returns its
    // result, or ECANCELED once cancel() has been called, or ETIMEDOUT when a
    // `limit` is given and the call was still blocked when it passed. A call
    // interrupted by some other signal is simply made again.
    int run(const std::function<int()>& call,
            std::optional<std::chrono::milliseconds> limit = std::nullopt);

    // Ends the current run() and makes every later one return ECANCELED at once.
    // Returns when the waiting thread has left the call. Any thread but the waiter.
    void cancel();

    bool isCancelled() const;

    // The signal that interrupts a call; a test may send it to the waiter, too.
    static int interruptSignal();

private:
    PosixThreadAlarm& alarmOfThisThread();

    mutable std::mutex mutex_;
    std::condition_variable leftCall_;
    bool cancelled_ = false;
    bool inCall_ = false;
    pthread_t waiter_{};
    // Only ever touched by the waiting thread.
    std::unique_ptr<PosixThreadAlarm> alarm_;
};
