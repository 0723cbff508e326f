#pragma once

#include "platform/registry/RegistryValues.h"

#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

// Keys in memory. Tests put values of any type in place, refuse writes or the
// creation of keys, hold writes back as a slow disk would, and look at what the code
// under test stored. Keys may be opened and written on any thread.
class FakeRegistry final : public Registry {
public:
    std::unique_ptr<RegistryKey> openKey(const QString& path, RegistryOpenMode mode) override;

    // Creates the key when needed.
    void setValue(const QString& keyPath, RegistryValue value);
    bool hasKey(const QString& keyPath) const;
    // Empty when the key is missing.
    RegistryValues values(const QString& keyPath) const;
    QStringList valueNames(const QString& keyPath) const;

    // From now on every write waits until releaseWrites(), as on a disk that takes
    // its time; at most `longest`, so that code writing on the test's own thread fails
    // the test instead of hanging it.
    void holdWrites(std::chrono::milliseconds longest = std::chrono::seconds(5));
    void releaseWrites();
    // Waits until a write is held back, at most `timeout`; whether one is.
    bool waitForHeldWrite(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // How many writes are being held back now.
    int heldWrites() const;

    // Every write fails, as with a key the user may read but not change.
    std::atomic<bool> refuseWrites = false;
    // Only writes of this value fail, when set.
    QString refuseWritesOf;
    // A missing key cannot be created.
    std::atomic<bool> refuseCreate = false;
    // What every key opened from now on tells the operator (RegistryKey::problem).
    QString keyProblem;
    // How many times a key was stored: once per change that reached the store.
    int stores = 0;

private:
    friend class FakeRegistryKey;
    static QString normalized(const QString& keyPath);
    // Stores a key's values unless refused; waits while writes are held.
    void store(const QString& path, const RegistryValues& values,
               std::span<const RegistryValue> written);

    mutable std::mutex mutex_;
    std::condition_variable heldChanged_;
    std::map<QString, RegistryValues> keys_;
    bool holding_ = false;
    std::chrono::milliseconds longestHold_{0};
    int held_ = 0;
};
