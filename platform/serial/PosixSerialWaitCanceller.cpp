/*
 * Runs a blocking call in a loop that a cancel from another thread or an expired limit can end.
 * Either way a signal makes the call return EINTR, and run() then decides under the mutex whether
 * to stop or call again. The mutex also guards inCall_ and waiter_, which tell cancel() whether
 * and where to send the signal.
 */
#include "platform/serial/PosixSerialWaitCanceller.h"

#include "platform/serial/PosixThreadAlarm.h"

#include <cerrno>
#include <csignal>

namespace {

// After the limit the interrupt is repeated at this interval, in case the first
// one came before the call was entered.
constexpr std::chrono::milliseconds repeatedInterrupt(2);

// Empty but needed: by default a real-time signal ends the process, and an ignored one would not
// interrupt the call.
void ignoreInterrupt(int) {}

void installInterruptHandlerOnce() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_handler = &ignoreInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // no SA_RESTART: the interrupted call must return EINTR
        sigaction(PosixSerialWaitCanceller::interruptSignal(), &action, nullptr);
    });
}

} // namespace

// A real-time signal nothing else in the program uses.
int PosixSerialWaitCanceller::interruptSignal() {
    return SIGRTMIN + 1;
}

PosixSerialWaitCanceller::PosixSerialWaitCanceller() {
    installInterruptHandlerOnce();
}

PosixSerialWaitCanceller::~PosixSerialWaitCanceller() = default;

PosixThreadAlarm& PosixSerialWaitCanceller::alarmOfThisThread() {
    // A timer signals only the thread that created it, so a new waiting thread needs its own.
    if (!alarm_ || !alarm_->belongsToThisThread())
        alarm_ = std::make_unique<PosixThreadAlarm>(interruptSignal());
    return *alarm_;
}

int PosixSerialWaitCanceller::run(const std::function<int()>& call,
                                  std::optional<std::chrono::milliseconds> limit) {
    {
        const std::lock_guard lock(mutex_);
        // Checked under the same lock that sets inCall_: a cancel() is either seen here or finds
        // the call to interrupt.
        if (cancelled_)
            return ECANCELED;
        inCall_ = true;
        waiter_ = pthread_self();
    }
    const auto deadline =
        std::chrono::steady_clock::now() + limit.value_or(std::chrono::milliseconds::zero());
    // Armed after the deadline is computed, so the first signal does not come before it.
    if (limit)
        alarmOfThisThread().arm(*limit, repeatedInterrupt);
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
        if (limit && std::chrono::steady_clock::now() >= deadline) {
            result = ETIMEDOUT;
            break;
        }
    }
    // Otherwise the repeating signal would go on interrupting this thread's later calls.
    if (limit)
        alarm_->disarm();
    {
        const std::lock_guard lock(mutex_);
        inCall_ = false;
        // A cancel outranks success and time-out, but a real error from the call is kept.
        if (cancelled_ && (result == 0 || result == ETIMEDOUT))
            result = ECANCELED;
    }
    leftCall_.notify_all();
    return result;
}

void PosixSerialWaitCanceller::cancel() {
    std::unique_lock lock(mutex_);
    cancelled_ = true;
    while (inCall_) {
        // The mutex is held here, so the waiter cannot have left run(); the wait below releases
        // it.
        pthread_kill(waiter_, interruptSignal());
        leftCall_.wait_for(lock, std::chrono::milliseconds(1));
    }
}

bool PosixSerialWaitCanceller::isCancelled() const {
    const std::lock_guard lock(mutex_);
    return cancelled_;
}
