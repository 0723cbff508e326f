#pragma once

#include "comms/ComHandOver.h"

#include <QEvent>
#include <cstdint>
#include <memory>
#include <thread>

class QObject;
class SerialDevice;
class TickCounter;

// The event thread of an open port. It waits on the device for the events of its
// mask and hands each occurrence to the GUI thread: it posts a hand-over event to
// the port object and blocks until the port's handlers have run there.
//
// The tick counter is read the moment a wait returns, so the time of an edge
// does not depend on how soon the GUI thread gets to it. A device that is gone
// (unplugged) is handed over once as such, and the thread ends.
class TComThread {
public:
    // Sets the event mask on the device, then starts the thread.
    TComThread(QObject& port, SerialDevice& device, const TickCounter& ticks,
               std::uint32_t eventMask, std::shared_ptr<ComHandOver> handOver);
    // Stop(), then waits until the thread has ended, running on this (the GUI)
    // thread the hand-overs it had already queued.
    ~TComThread();
    TComThread(const TComThread&) = delete;
    TComThread& operator=(const TComThread&) = delete;

    // Ends the current wait; the thread then ends after handing over what the
    // last wait had already reported.
    void Stop();

    // The type of the custom event the port receives for each hand-over.
    static QEvent::Type handOverEventType();

private:
    void EventLoop();
    bool handOver(const ComLineEvent& event);

    QObject& port_;
    SerialDevice& device_;
    const TickCounter& ticks_;
    std::shared_ptr<ComHandOver> handOver_;
    std::thread thread_;
};
