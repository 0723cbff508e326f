#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

// What one wait of the event thread found, as it hands it over.
struct ComLineEvent {
    std::uint32_t events = 0; // SerialEvents
    std::uint32_t status = 0; // the modem status word right after them
    std::uint32_t tick = 0;   // the tick counter the moment the event thread saw them
    int lostWith = 0;         // not 0: the device is gone, with this error; no events
};

// The synchronous hand-over of line events from a port's event thread to the GUI
// thread. The event thread offers the events of one wait and blocks until the
// GUI thread has run their handlers, so handlers never overlap and events that
// come meanwhile are reported by the next wait.
//
// Events a wait has reported are always handed over, even when the port is being
// closed meanwhile. Stopping is built so that the GUI thread never waits for the
// event thread while the event thread waits for it: an offer made around the
// stop is run by drain() itself, and an offer whose handlers are already running
// further up the GUI thread's stack (the port closed from inside a handler, say
// behind a modal dialog) no longer holds the event thread.
class ComHandOver {
public:
    // Event thread: offers `event`, calls `post` to have runPending() called on
    // the GUI thread, and blocks until the handlers have returned (or, once
    // stopped, no longer need the thread). False once stopped.
    bool offer(const ComLineEvent& event, const std::function<void()>& post);
    // Event thread: its last act before it ends.
    void finish();

    // GUI thread: runs `dispatch` with the offered event if an offer is waiting.
    // The event thread goes on when `dispatch` returns or throws.
    void runPending(const std::function<void(const ComLineEvent& event)>& dispatch);

    // GUI thread: releases an event thread that waits for handlers running
    // further up the stack.
    void stop();
    // GUI thread, after stop(): has `runQueued` run each offer that is still made,
    // until the event thread has finished. No event loop runs meanwhile.
    void drain(const std::function<void()>& runQueued);
    // True once drain() has returned: handlers of an interrupted hand-over that
    // have not run yet are skipped.
    bool isClosed() const;

private:
    enum class State { Idle, Offered, Running };

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    State state_ = State::Idle;
    ComLineEvent event_;
    bool stopped_ = false;
    bool finished_ = false;
    bool closed_ = false;
};
