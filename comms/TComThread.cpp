#include "comms/TComThread.h"

#include "platform/SerialPorts.h"

#include <QCoreApplication>

TComThread::TComThread(QObject& port, SerialDevice& device, std::uint32_t eventMask,
                       std::shared_ptr<ComHandOver> handOver)
    : port_(port), device_(device), handOver_(std::move(handOver)) {
    // Whether the device takes the mask shows in its waits, not here.
    static_cast<void>(device_.setEventMask(eventMask));
    thread_ = std::thread([this] { EventLoop(); });
}

TComThread::~TComThread() {
    Stop();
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
        if (result.outcome == SerialWaitResult::Outcome::CompletedWithFailure)
            continue;
        if (result.outcome != SerialWaitResult::Outcome::Occurred)
            break;
        // Allocated before the offer, whose lock then orders it before the GUI
        // thread deletes it after delivery.
        auto event = std::make_unique<QEvent>(handOverEventType());
        const bool goOn = handOver_->offer(result.events, [&] {
            QCoreApplication::postEvent(&port_, event.release(), Qt::HighEventPriority);
        });
        if (!goOn)
            break;
    }
    static_cast<void>(device_.purge(PurgeFlags::RxAbort | PurgeFlags::RxClear));
    handOver_->finish();
}
