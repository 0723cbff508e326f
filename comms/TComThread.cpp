/*
 * Waits on the device in a loop and passes each occurrence to the GUI thread through the shared
 * hand-over. The destructor stops the wait, runs what is queued and only then joins; joining first
 * could block for good, with the event thread waiting for handlers that this thread has to run.
 */
#include "comms/TComThread.h"

#include "platform/SerialPorts.h"
#include "platform/TickCounter.h"

#include <QCoreApplication>

TComThread::TComThread(QObject& port, SerialDevice& device, const TickCounter& ticks,
                       std::uint32_t eventMask, std::shared_ptr<ComHandOver> handOver)
    : port_(port), device_(device), ticks_(ticks), handOver_(std::move(handOver)) {
    // Whether the device takes the mask shows in its waits, not here.
    static_cast<void>(device_.setEventMask(eventMask));
    thread_ = std::thread([this] { EventLoop(); });
}

TComThread::~TComThread() {
    Stop();
    // Sent directly, because the GUI thread is busy here and not in its event loop.
    handOver_->drain([this] {
        QEvent handOver(handOverEventType());
        QCoreApplication::sendEvent(&port_, &handOver);
    });
    thread_.join();
}

void TComThread::Stop() {
    handOver_->stop();
    device_.cancelWait();
}

QEvent::Type TComThread::handOverEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void TComThread::EventLoop() {
    for (;;) {
        const SerialWaitResult result = device_.waitForEvents();
        const std::uint32_t tick = ticks_.now();
        if (result.outcome == SerialWaitResult::Outcome::CompletedWithFailure)
            continue;
        if (result.outcome == SerialWaitResult::Outcome::Failed && isDeviceGone(result.error)) {
            // The error code marks the loss; events and status stay zero. The result is ignored
            // because the loop ends either way.
            handOver({0, 0, tick, result.error});
            break;
        }
        if (result.outcome != SerialWaitResult::Outcome::Occurred)
            break;
        if (!handOver({result.events, result.status, tick, 0}))
            break;
    }
    static_cast<void>(device_.purge(PurgeFlags::RxAbort | PurgeFlags::RxClear));
    handOver_->finish();
}

bool TComThread::handOver(const ComLineEvent& event) {
    // Allocated before the offer, whose lock then orders it before the GUI
    // thread deletes it after delivery.
    auto posted = std::make_unique<QEvent>(handOverEventType());
    // Ownership passes to Qt only if the callback runs; otherwise the event is freed here.
    return handOver_->offer(event, [&] {
        QCoreApplication::postEvent(&port_, posted.release(), Qt::HighEventPriority);
    });
}
