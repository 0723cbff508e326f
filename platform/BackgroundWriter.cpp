/*
 * Hands writes to a worker thread through a single slot, pending_, where a newer write replaces
 * one not yet begun. run() takes the pending write, or else a failed one due for a retry, calls it
 * with the mutex released and publishes the outcome through setFailure(). mutex_ guards the slots,
 * the flags and the failure text; wake_ rouses the worker, idle_ those waiting for it.
 */
#include "platform/BackgroundWriter.h"

#include <exception>

// thread_ is declared last, so the members run() uses exist before it starts.
BackgroundWriter::BackgroundWriter(QString failurePrefix, QObject* parent,
                                   std::chrono::milliseconds retryPause)
    : QObject(parent), failurePrefix_(std::move(failurePrefix)), retryPause_(retryPause),
      thread_([this] { run(); }) {}

BackgroundWriter::~BackgroundWriter() {
    finish();
}

void BackgroundWriter::submit(Write write) {
    {
        const std::scoped_lock lock(mutex_);
        pending_ = std::move(write);
    }
    wake_.notify_one();
}

void BackgroundWriter::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !writing_; });
}

QString BackgroundWriter::finish() {
    {
        const std::scoped_lock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
    return failure();
}

QString BackgroundWriter::failure() const {
    const std::scoped_lock lock(mutex_);
    return failure_;
}

void BackgroundWriter::reportProblem(const QString& problem) {
    setFailure(problem);
}

void BackgroundWriter::setFailure(const QString& failure) {
    {
        const std::scoped_lock lock(mutex_);
        if (failure_ == failure)
            return;
        failure_ = failure;
    }
    emit failureChanged(failure);
}

void BackgroundWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // False only when the pause ran out with nothing submitted and no stop requested.
        const bool woken = wake_.wait_for(lock, failed_ ? retryPause_ : std::chrono::hours(24),
                                          [this] { return pending_ || stopping_; });
        std::optional<Write> write;
        if (pending_)
            write = std::exchange(pending_, std::nullopt);
        else if (failed_ && (!woken || stopping_))
            write = failed_; // the pause is over, or the last chance before the end
        if (write) {
            writing_ = true;
            lock.unlock();
            QString failure;
            try {
                (*write)();
            } catch (const std::exception& error) {
                failure = failurePrefix_ + QString::fromLocal8Bit(error.what());
            }
            // Called before relocking because setFailure() locks mutex_ itself; writing_ is still
            // true, so waitUntilIdle() returns only once the outcome is visible.
            setFailure(failure);
            lock.lock();
            writing_ = false;
            // With a newer write pending, this failure is not stored: the newer one runs next.
            if (failure.isEmpty())
                failed_.reset();
            else if (!pending_)
                failed_ = std::move(write);
        }
        if (!pending_)
            idle_.notify_all();
        if (stopping_ && !pending_)
            return;
    }
}
