#pragma once

#include "platform/BackgroundWriter.h"
#include "settings/Settings.h"

#include <QString>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

class Registry;

// Writes the settings key on a thread of its own (see BackgroundWriter): the start
// stamp at START and STOPP, the settings at shutdown. So a command's time never waits
// for the disk, and the key file is only ever written from this one thread. Values
// handed over overtake older ones still waiting; a failed write is tried again with
// the newest values until one succeeds, and failureChanged tells the status line.
// finish() (the shutdown) waits until the newest values are on disk.
class SettingsKeyWriter final : public BackgroundWriter {
public:
    // The registry is used on the writer's thread while a write runs.
    SettingsKeyWriter(Registry& registry, QString keyPath, QObject* parent = nullptr,
                      std::chrono::milliseconds retryPause = std::chrono::seconds(2));
    ~SettingsKeyWriter() override;
    SettingsKeyWriter(const SettingsKeyWriter&) = delete;
    SettingsKeyWriter& operator=(const SettingsKeyWriter&) = delete;

    // Hands the start stamp over. `before` runs on the writer's thread before the
    // stamp is written: STOPP clears the stamp only once the backup holds its stop
    // line, so that a crash in between still leaves the run to be resumed.
    void writeStampTime(double stamp, std::function<void()> before = {});
    // Hands the settings over (the fifteen values of WriteSettings).
    void saveSettings(const Settings& settings);

    // The stamp last handed over while this program runs, whether or not it has
    // reached the disk yet; before the first, the stored one (see ReadStampTime).
    std::optional<double> stampTime() const;

private:
    struct Pending {
        std::optional<double> stamp;
        std::function<void()> beforeStamp;
        std::optional<Settings> settings;
    };
    // On the writer's thread: writes what is pending as it stands now.
    void writePending();

    Registry& registry_;
    const QString keyPath_;
    mutable std::mutex pendingMutex_;
    Pending pending_;
    // The GUI thread's own: what stampTime() answers once a stamp was handed over.
    std::optional<double> lastStamp_;
};
