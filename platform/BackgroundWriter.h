#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Runs writes on a thread of its own, so that the GUI thread never waits for the disk.
// Writes run in the order they came; one that is overtaken by a newer one before its
// turn is skipped (the newer one holds everything it held). A failed write is tried
// again after a pause and whenever a new one comes, until one succeeds.
class BackgroundWriter : public QObject {
    Q_OBJECT
public:
    // One write; throws std::exception on failure, whose what() goes to the operator.
    using Write = std::function<void()>;

    // failurePrefix: what is lost and what happens next, put before the failure's reason.
    BackgroundWriter(QString failurePrefix, QObject* parent, std::chrono::milliseconds retryPause);
    // Derived classes call finish() in their own destructor: a write may use them.
    ~BackgroundWriter() override;
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void submit(Write write);
    // Blocks until every write submitted so far has been done or has failed. Any thread.
    void waitUntilIdle();
    // Does what is still waiting, tries a failed write once more, and ends the thread.
    // Returns the failure of the last write, empty when it succeeded.
    QString finish();

    // Thread-safe: the last failure, empty after a write that succeeded.
    QString failure() const;
    // A problem found outside a write (an unreadable file at start-up); shown as a
    // failure until the next write succeeds.
    void reportProblem(const QString& problem);

signals:
    // Emitted on the writer's thread; receivers on the GUI thread get it queued.
    void failureChanged(const QString& failure);

private:
    void run();
    void setFailure(const QString& failure);

    const QString failurePrefix_;
    const std::chrono::milliseconds retryPause_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Write> pending_;
    // The last write that failed, run again until it succeeds.
    std::optional<Write> failed_;
    bool writing_ = false;
    bool stopping_ = false;
    QString failure_;
    std::thread thread_;
};
