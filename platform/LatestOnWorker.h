#pragma once

#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>

// Keeps a result up to date with a source that changes in bursts (the protocol while a
// race is timed) when working it out takes too long for the GUI thread. A burst of
// changes makes one job, begun at the event loop's next pass; one job runs at a time on
// a worker of Qt's pool; a change while it runs makes one more job after it, so the last
// result delivered is always of the newest state. Nothing runs while inactive (nobody
// shows the result); the changes meanwhile are worked out once it is active again.
//
// `takeJob` runs on the GUI thread and takes what the job needs; the job it returns runs
// on the worker. `deliver` gets every result on the GUI thread; a caller that knows a
// result to be out of date (its job was begun for a race closed since) drops it there.
template <typename Result> class LatestOnWorker final {
public:
    using Job = std::function<Result()>;
    using TakeJob = std::function<Job()>;
    using Deliver = std::function<void(Result result)>;

    LatestOnWorker(TakeJob takeJob, Deliver deliver)
        : takeJob_(std::move(takeJob)), deliver_(std::move(deliver)) {
        QObject::connect(&watcher_, &QFutureWatcher<Result>::finished, &watcher_,
                         [this] { take(); });
    }
    ~LatestOnWorker() { watcher_.waitForFinished(); }
    LatestOnWorker(const LatestOnWorker&) = delete;
    LatestOnWorker& operator=(const LatestOnWorker&) = delete;

    void changed() {
        changed_ = true;
        if (!active_ || scheduled_ || watcher_.isRunning())
            return;
        scheduled_ = true;
        QTimer::singleShot(0, &watcher_, [this] {
            scheduled_ = false;
            start();
        });
    }

    void setActive(bool active) {
        active_ = active;
        if (active_ && changed_)
            changed();
    }

    // Begins the job that waits for the event loop, waits for the one under way and
    // delivers its result; for tests and benchmarks.
    void waitUntilDone() {
        if (scheduled_) {
            scheduled_ = false;
            start();
        }
        if (!watcher_.isRunning() && !watcher_.isFinished())
            return;
        watcher_.waitForFinished();
        take();
    }

    // Whether the result delivered last (or being delivered) was worked out from the newest
    // state: no change came after its job began.
    bool isCurrent() const { return !changed_; }

    // Waits, job after job, until the result of the newest state is delivered: a change
    // during the job waited for makes one more; for tests and benchmarks.
    void waitUntilCurrent() {
        do
            waitUntilDone();
        while (scheduled_);
    }

private:
    void start() {
        if (!active_ || !changed_ || watcher_.isRunning())
            return;
        changed_ = false;
        watcher_.setFuture(QtConcurrent::run(takeJob_()));
    }

    // Reached twice for a job waited for: by waitUntilDone and by the watcher's signal.
    void take() {
        if (!watcher_.future().isValid() || watcher_.future().resultCount() == 0)
            return;
        Result result = watcher_.future().takeResult();
        watcher_.setFuture(QFuture<Result>());
        deliver_(std::move(result));
        if (changed_)
            changed();
    }

    const TakeJob takeJob_;
    const Deliver deliver_;
    QFutureWatcher<Result> watcher_;
    bool active_ = false;
    bool changed_ = true;    // since the last job began
    bool scheduled_ = false; // a job waits for the next pass of the event loop
};
