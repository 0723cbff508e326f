#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

class QLabel;
class TLed;

// The light barrier's dead-time lock: after a command the barrier ignores its line
// for the dead time, so the rest of a beam break (a body, a bounce) gives nothing.
// It alone drives the one-shot TimerGesperrt, the lock lamp LedSignal and its label
// LabelGesperrt. The lamp also shows "Frei" and "Gesperrt" for the barrier's modes,
// so when a lock ends the barrier, not the lock, decides whether it shows free.
// Without a barrier connected the lamp is dark and says so; the timer still runs, so
// the rules of the lock hold whatever the lamp shows.
class DeadTimeLock final : public QObject {
    Q_OBJECT
public:
    DeadTimeLock(TLed* lamp, QLabel* label, QObject* parent);

    // 0 means no lock at all. A dead time beyond what a timer can wait waits as long
    // as it can.
    void setDeadTime(std::uint32_t milliseconds);
    int deadTime() const { return TimerGesperrt->interval(); }
    bool isLocked() const { return TimerGesperrt->isActive(); }

    // Locks for the whole dead time, from now: every start of a run does.
    void lockForRun();
    // Locks unless a lock is running, which is neither restarted nor extended.
    void lock();

    // Whether a barrier is connected, whose lock the lamp can show. Not connected:
    // the lamp is dark with "Keins", and showFree() and showLocked() change nothing.
    void setBarrierConnected(bool connected);
    void showFree();
    void showLocked();

    // The dead time has passed.
    void TimerGesperrtTimer();

    const QTimer& timer() const { return *TimerGesperrt; }

signals:
    void expired();

private:
    TLed* LedSignal;
    QLabel* LabelGesperrt;
    bool barrierConnected_ = false;
    QTimer* const TimerGesperrt = new QTimer(this);
};
