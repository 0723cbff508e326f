#include "comms/DeadTimeLock.h"

#include "controls/TLed.h"

#include <QLabel>
#include <algorithm>
#include <limits>

DeadTimeLock::DeadTimeLock(TLed* LedSignal, QLabel* LabelGesperrt, QObject* parent)
    : QObject(parent), LedSignal_(LedSignal), LabelGesperrt_(LabelGesperrt) {
    TimerGesperrt_->setSingleShot(true);
    // A coarse timer may end the lock up to 5 % early, letting a bounce through.
    TimerGesperrt_->setTimerType(Qt::PreciseTimer);
    TimerGesperrt_->setInterval(0);
    connect(TimerGesperrt_, &QTimer::timeout, this, &DeadTimeLock::TimerGesperrtTimer);
}

void DeadTimeLock::setDeadTime(std::uint32_t milliseconds) {
    TimerGesperrt_->setInterval(
        static_cast<int>(std::min<std::uint32_t>(milliseconds, std::numeric_limits<int>::max())));
}

void DeadTimeLock::lockForRun() {
    if (deadTime() == 0)
        return;
    showLocked();
    TimerGesperrt_->start();
}

void DeadTimeLock::lock() {
    if (!isLocked())
        lockForRun();
}

void DeadTimeLock::showFree() {
    LedSignal_->setLedColor(TLed::LedColor::Green);
    LabelGesperrt_->setText(QStringLiteral("Frei"));
}

void DeadTimeLock::showLocked() {
    LedSignal_->setLedColor(TLed::LedColor::Red);
    LabelGesperrt_->setText(QStringLiteral("Gesperrt"));
}

void DeadTimeLock::TimerGesperrtTimer() {
    TimerGesperrt_->stop();
    emit expired();
}
