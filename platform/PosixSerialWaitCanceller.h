#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <pthread.h>

// Lets one thread run blocking system calls that another thread can end at any
// moment. cancel() interrupts the call with a signal whose handler is installed
// without SA_RESTART, so the call returns EINTR instead of being restarted. A
// signal that lands just before the call is entered would be lost, so cancel()
// repeats it every millisecond until the waiting thread has left the call.
class PosixSerialWaitCanceller {
public:
    PosixSerialWaitCanceller();
    PosixSerialWaitCanceller(const PosixSerialWaitCanceller&) = delete;
    PosixSerialWaitCanceller& operator=(const PosixSerialWaitCanceller&) = delete;

    // Runs `call` (returning 0 or an errno) on the calling thread and returns its
    // result, or ECANCELED once cancel() has been called. A call interrupted by
    // some other signal is simply made again.
    int run(const std::function<int()>& call);

    // Ends the current run() and makes every later one return ECANCELED at once.
    // Returns when the waiting thread has left the call. Any thread but the waiter.
    void cancel();

    bool isCancelled() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable leftCall_;
    bool cancelled_ = false;
    bool inCall_ = false;
    pthread_t waiter_{};
};
