/*
 * Runs a one-shot timer as the lock and shows its state on a lamp and label. The timer's interval
 * is the dead time and its activity is the lock, so neither is stored twice.
 */
#include "comms/DeadTimeLock.h"

#include "controls/TLed.h"

#include <QLabel>
#include <algorithm>
#include <limits>

DeadTimeLock::DeadTimeLock(TLed* lamp, QLabel* label, QObject* parent)
    : QObject(parent), LedSignal(lamp), LabelGesperrt(label) {
    TimerGesperrt->setSingleShot(true);
    // A coarse timer may end the lock up to 5 % early, letting a bounce through.
    TimerGesperrt->setTimerType(Qt::PreciseTimer);
    TimerGesperrt->setInterval(0);
    connect(TimerGesperrt, &QTimer::timeout, this, &DeadTimeLock::TimerGesperrtTimer);
}

void DeadTimeLock::setDeadTime(std::uint32_t milliseconds) {
    // The timer takes an int: 3000000000 ms becomes 2147483647.
    TimerGesperrt->setInterval(
        static_cast<int>(std::min<std::uint32_t>(milliseconds, std::numeric_limits<int>::max())));
}

void DeadTimeLock::lockForRun() {
    if (deadTime() == 0)
        return;
    showLocked();
    // Starting a running timer begins it anew: with 500 ms, a call 300 ms into a lock ends it at
    // 800, where lock() would leave it at 500.
    TimerGesperrt->start();
}

void DeadTimeLock::lock() {
    if (!isLocked())
        lockForRun();
}

void DeadTimeLock::setBarrierConnected(bool connected) {
    barrierConnected_ = connected;
    if (connected)
        return;
    LedSignal->setLedColor(TLed::LedColor::Off);
    LabelGesperrt->setText(QStringLiteral("Keins"));
}

void DeadTimeLock::showFree() {
    if (!barrierConnected_)
        return;
    LedSignal->setLedColor(TLed::LedColor::Green);
    LabelGesperrt->setText(QStringLiteral("Frei"));
}

void DeadTimeLock::showLocked() {
    if (!barrierConnected_)
        return;
    LedSignal->setLedColor(TLed::LedColor::Red);
    LabelGesperrt->setText(QStringLiteral("Gesperrt"));
}

void DeadTimeLock::TimerGesperrtTimer() {
    // Stopped before the signal, so receivers find isLocked() false.
    TimerGesperrt->stop();
    emit expired();
}
