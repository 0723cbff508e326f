/*
 * Runs blocking calls on one thread and lets another break them off with a signal. run notes its
 * thread and that it is in a call under the mutex; cancel reads both under the same mutex and
 * signals until run has left. cancelled_ is never reset, so after a cancel the object runs no
 * further call.
 */
#include "platform/PosixSerialWaitCanceller.h"

#include <cerrno>
#include <chrono>
#include <csignal>

namespace {

// A real-time signal nothing else in the program uses.
int cancelSignal() {
    return SIGRTMIN + 1;
}

// Empty but needed: an ignored signal would not interrupt the call, and the default action would
// end the process.
void ignoreCancelSignal(int) {}

void installCancelHandlerOnce() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_handler = &ignoreCancelSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // no SA_RESTART: the interrupted call must return EINTR
        sigaction(cancelSignal(), &action, nullptr);
    });
}

} // namespace

PosixSerialWaitCanceller::PosixSerialWaitCanceller() {
    installCancelHandlerOnce();
}

int PosixSerialWaitCanceller::run(const std::function<int()>& call) {
    {
        const std::lock_guard lock(mutex_);
        if (cancelled_)
            return ECANCELED;
        inCall_ = true;
        waiter_ = pthread_self();
    }
    int result = 0;
    for (;;) {
        result = call();
        if (result != EINTR)
            break;
        const std::lock_guard lock(mutex_);
        if (cancelled_) {
            result = ECANCELED;
            break;
        }
    }
    {
        const std::lock_guard lock(mutex_);
        inCall_ = false;
        // Success that coincides with a cancel is reported as cancelled; a real error is kept.
        if (cancelled_ && result == 0)
            result = ECANCELED;
    }
    leftCall_.notify_all();
    return result;
}

void PosixSerialWaitCanceller::cancel() {
    std::unique_lock lock(mutex_);
    cancelled_ = true;
    while (inCall_) {
        pthread_kill(waiter_, cancelSignal());
        // Waiting releases the mutex, which run needs to clear inCall_.
        leftCall_.wait_for(lock, std::chrono::milliseconds(1));
    }
}

bool PosixSerialWaitCanceller::isCancelled() const {
    const std::lock_guard lock(mutex_);
    return cancelled_;
}
