/*
 * Passes one event at a time between two threads through a small state machine: offer() sets
 * Offered, runPending() makes it Running and then Idle, and each change wakes the waiting side.
 * Handlers and posted work run without the mutex, as they may come back into this class.
 */
#include "comms/ComHandOver.h"

#include <QScopeGuard>

bool ComHandOver::offer(const ComLineEvent& event, const std::function<void()>& post) {
    {
        const std::lock_guard lock(mutex_);
        event_ = event;
        state_ = State::Offered;
    }
    changed_.notify_all();
    post();
    std::unique_lock lock(mutex_);
    // After a stop an event still Offered keeps waiting, because drain() will run it; only one
    // already Running is let go.
    changed_.wait(
        lock, [this] { return state_ == State::Idle || (stopped_ && state_ == State::Running); });
    return !stopped_;
}

void ComHandOver::finish() {
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

void ComHandOver::runPending(const std::function<void(const ComLineEvent& event)>& dispatch) {
    ComLineEvent event;
    {
        const std::lock_guard lock(mutex_);
        if (state_ != State::Offered)
            return;
        // A nested runPending() inside a handler now finds nothing offered and returns.
        state_ = State::Running;
        event = event_;
    }
    const auto release = qScopeGuard([this] {
        {
            const std::lock_guard lock(mutex_);
            state_ = State::Idle;
        }
        changed_.notify_all();
    });
    dispatch(event);
}

void ComHandOver::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

void ComHandOver::drain(const std::function<void()>& runQueued) {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return finished_ || state_ == State::Offered; });
        if (state_ != State::Offered)
            break;
        // runPending() takes this mutex itself, so holding it here would deadlock.
        lock.unlock();
        runQueued();
        lock.lock();
    }
    closed_ = true;
}

bool ComHandOver::isClosed() const {
    const std::lock_guard lock(mutex_);
    return closed_;
}
