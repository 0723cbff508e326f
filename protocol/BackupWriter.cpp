#include "protocol/BackupWriter.h"

#include <exception>

BackupWriter::BackupWriter(Write write, QObject* parent, std::chrono::milliseconds retryPause)
    : QObject(parent), write_(std::move(write)), retryPause_(retryPause),
      thread_([this] { run(); }) {}

BackupWriter::~BackupWriter() {
    finish();
}

void BackupWriter::submit(ProtocolSnapshot snapshot) {
    {
        const std::scoped_lock lock(mutex_);
        pending_ = std::move(snapshot);
    }
    wake_.notify_one();
}

void BackupWriter::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !writing_; });
}

QString BackupWriter::finish() {
    {
        const std::scoped_lock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
    return failure();
}

QString BackupWriter::failure() const {
    const std::scoped_lock lock(mutex_);
    return failure_;
}

void BackupWriter::reportProblem(const QString& problem) {
    setFailure(problem);
}

void BackupWriter::setFailure(const QString& failure) {
    {
        const std::scoped_lock lock(mutex_);
        if (failure_ == failure)
            return;
        failure_ = failure;
    }
    emit failureChanged(failure);
}

void BackupWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        const bool woken = wake_.wait_for(lock, failed_ ? retryPause_ : std::chrono::hours(24),
                                          [this] { return pending_ || stopping_; });
        std::optional<ProtocolSnapshot> snapshot;
        if (pending_)
            snapshot = std::exchange(pending_, std::nullopt);
        else if (failed_ && (!woken || stopping_))
            snapshot = failed_; // the pause is over, or the last chance before the end
        if (snapshot) {
            writing_ = true;
            lock.unlock();
            QString failure;
            try {
                write_(*snapshot);
            } catch (const std::exception& error) {
                failure = QStringLiteral("Sicherungsdatei nicht geschrieben, das Protokoll "
                                         "bleibt im Fenster und wird wieder geschrieben: ") +
                          QString::fromLocal8Bit(error.what());
            }
            setFailure(failure);
            lock.lock();
            writing_ = false;
            if (failure.isEmpty())
                failed_.reset();
            else if (!pending_)
                failed_ = std::move(snapshot);
        }
        if (!pending_)
            idle_.notify_all();
        if (stopping_ && !pending_)
            return;
    }
}
