/*
 * Collects the newest stamp and settings under a mutex and writes them to the key from a task
 * given to BackgroundWriter. The handing-over methods fill pending_ and submit; writePending()
 * empties it in one step, so several submits may end in one write and later tasks find nothing. On
 * a registry failure the unwritten values go back, unless newer ones have arrived, and the error
 * is thrown on to the base class.
 */
#include "settings/SettingsKeyWriter.h"

#include "platform/Registry.h"
#include "settings/SettingsStore.h"
#include "settings/StampTime.h"

SettingsKeyWriter::SettingsKeyWriter(Registry& registry, QString keyPath, QObject* parent,
                                     std::chrono::milliseconds retryPause)
    : BackgroundWriter(QStringLiteral("Einstellungen nicht gespeichert: "), parent, retryPause),
      registry_(registry), keyPath_(std::move(keyPath)) {}

SettingsKeyWriter::~SettingsKeyWriter() {
    // The thread uses the pending values, which end with this object.
    finish();
}

void SettingsKeyWriter::writeStampTime(double stamp, std::function<void()> before) {
    lastStamp_ = stamp;
    {
        const std::scoped_lock lock(pendingMutex_);
        // Stamp and `before` are replaced together, so a stamp is not written behind an older
        // stamp's step.
        pending_.stamp = stamp;
        pending_.beforeStamp = std::move(before);
    }
    submit([this] { writePending(); });
}

void SettingsKeyWriter::saveSettings(const Settings& settings) {
    {
        const std::scoped_lock lock(pendingMutex_);
        pending_.settings = settings;
    }
    submit([this] { writePending(); });
}

std::optional<double> SettingsKeyWriter::stampTime() const {
    // lastStamp_ is read without the lock, so this belongs on the thread that calls
    // writeStampTime().
    return lastStamp_ ? lastStamp_ : ReadStampTime(registry_, keyPath_);
}

void SettingsKeyWriter::writePending() {
    Pending taken;
    {
        const std::scoped_lock lock(pendingMutex_);
        // Taken out whole, so the lock is free during the write.
        taken = std::exchange(pending_, Pending{});
    }
    if (!taken.stamp && !taken.settings)
        return; // an earlier write took them
    try {
        // Runs again on a retry, as it goes back with its stamp, so it must bear repeating.
        if (taken.beforeStamp)
            taken.beforeStamp();
        const auto key = registry_.openKey(keyPath_, RegistryOpenMode::CreateIfMissing);
        if (!key)
            throw ERegistryError(
                QStringLiteral("der Schlüssel HKEY_CURRENT_USER%1 kann nicht angelegt werden")
                    .arg(keyPath_)
                    .toLocal8Bit()
                    .toStdString());
        if (taken.settings) {
            WriteSettings(*key, *taken.settings);
            // Already written: if the stamp fails below, only the stamp is put back.
            taken.settings.reset();
        }
        if (taken.stamp)
            key->writeDouble(StampTimeValueName, *taken.stamp);
    } catch (const ERegistryError& failure) {
        // What was handed over meanwhile is newer; the rest is written again.
        {
            const std::scoped_lock lock(pendingMutex_);
            if (!pending_.stamp) {
                pending_.stamp = taken.stamp;
                pending_.beforeStamp = std::move(taken.beforeStamp);
            }
            if (!pending_.settings)
                pending_.settings = std::move(taken.settings);
        }
        throw ERegistryError(failure.reason().toLocal8Bit().toStdString(), failure.reason());
    }
}
