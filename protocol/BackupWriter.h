#pragma once

#include "protocol/format/ProtocolSnapshot.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Writes snapshots of the protocol on a thread of its own, so that the GUI thread
// never waits for the disk during a run. Snapshots are written in the order they
// came; one that is overtaken by a newer one before its turn is skipped (the newer
// holds everything it held). A failed write is tried again after a pause and with
// every new snapshot, until one succeeds.
class BackupWriter final : public QObject {
    Q_OBJECT
public:
    // Writes one snapshot; throws on failure (what() is shown to the operator).
    using Write = std::function<void(const ProtocolSnapshot&)>;

    explicit BackupWriter(Write write, QObject* parent = nullptr,
                          std::chrono::milliseconds retryPause = std::chrono::seconds(2));
    ~BackupWriter() override;
    BackupWriter(const BackupWriter&) = delete;
    BackupWriter& operator=(const BackupWriter&) = delete;

    void submit(ProtocolSnapshot snapshot);
    // Blocks until every snapshot submitted so far has been written or has failed.
    void waitUntilIdle();
    // Writes what is still waiting, tries a failed write once more, and ends the
    // thread. Returns the failure of the last write, empty when it succeeded.
    QString finish();

    // Thread-safe: the last failure, empty after a write that succeeded.
    QString failure() const;
    // A problem found outside a write (an unreadable backup at start-up); shown as a
    // failure until the next write succeeds.
    void reportProblem(const QString& problem);

signals:
    // Emitted on the writer's thread; receivers on the GUI thread get it queued.
    void failureChanged(const QString& failure);

private:
    void run();
    void setFailure(const QString& failure);

    Write write_;
    const std::chrono::milliseconds retryPause_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<ProtocolSnapshot> pending_;
    // The last snapshot whose write failed, written again until it succeeds.
    std::optional<ProtocolSnapshot> failed_;
    bool writing_ = false;
    bool stopping_ = false;
    QString failure_;
    std::thread thread_;
};
