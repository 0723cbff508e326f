#pragma once

#include "platform/BackgroundWriter.h"
#include "protocol/format/ProtocolSnapshot.h"

#include <chrono>
#include <functional>

// Writes snapshots of the protocol on a thread of its own (see BackgroundWriter): the
// newest snapshot overtakes those still waiting, a failed one is written again until
// it succeeds, and the status line hears of every failure.
class BackupWriter final : public BackgroundWriter {
public:
    // Writes one snapshot; throws on failure (what() is shown to the operator).
    using Write = std::function<void(const ProtocolSnapshot&)>;

    explicit BackupWriter(Write write, QObject* parent = nullptr,
                          std::chrono::milliseconds retryPause = std::chrono::seconds(2));
    ~BackupWriter() override;
    BackupWriter(const BackupWriter&) = delete;
    BackupWriter& operator=(const BackupWriter&) = delete;

    void submit(ProtocolSnapshot snapshot);

private:
    const Write write_;
};
