/*
 * Keeps registry keys in a map guarded by one mutex. openKey() hands out a key object with its own
 * copy of the values, and a write through that object comes back to FakeRegistry::store(), which
 * may hold it, refuse it or put the whole set in the map. Held writes and the waiting test signal
 * each other through one condition variable.
 */
#include "support/FakeRegistry.h"

#include <algorithm>

class FakeRegistryKey final : public StoredRegistryKey {
public:
    // The values and the problem text are copied at opening, so a later change of keyProblem
    // reaches only keys opened afterwards.
    FakeRegistryKey(FakeRegistry& registry, QString path, RegistryValues values, QString problem)
        : StoredRegistryKey(std::move(values)), registry_(registry), path_(std::move(path)),
          problem_(std::move(problem)) {}

    QString problem() const override { return problem_; }

protected:
    void store(const RegistryValues& values, std::span<const RegistryValue> written) override {
        registry_.store(path_, values, written);
    }

private:
    // The registry must outlive the keys it hands out.
    FakeRegistry& registry_;
    QString path_;
    QString problem_;
};

std::unique_ptr<RegistryKey> FakeRegistry::openKey(const QString& path, RegistryOpenMode mode) {
    const QString key = normalized(path);
    if (key.isEmpty())
        return nullptr;
    const std::scoped_lock lock(mutex_);
    if (!keys_.contains(key)) {
        if (mode == RegistryOpenMode::ExistingOnly || refuseCreate)
            return nullptr;
        keys_[key] = {};
    }
    return std::make_unique<FakeRegistryKey>(*this, key, keys_.at(key), keyProblem);
}

void FakeRegistry::store(const QString& path, const RegistryValues& values,
                         std::span<const RegistryValue> written) {
    std::unique_lock lock(mutex_);
    if (holding_) {
        // Counted before the notification, so that waitForHeldWrite() finds it. The wait gives up
        // the mutex, which lets releaseWrites() in; when the longest hold runs out, the write goes
        // on as if released.
        ++held_;
        heldChanged_.notify_all();
        heldChanged_.wait_for(lock, longestHold_, [this] { return !holding_; });
        --held_;
        heldChanged_.notify_all();
    }
    // Looked at after the hold, so a refusal switched on meanwhile still counts. One refused name
    // stops the whole set, and the map stays as it was.
    const bool refused = std::ranges::any_of(written, [&](const RegistryValue& value) {
        return value.name.compare(refuseWritesOf, Qt::CaseInsensitive) == 0;
    });
    if (refuseWrites || refused)
        throw ERegistryError("Access denied");
    keys_[path] = values;
    ++stores;
}

void FakeRegistry::holdWrites(std::chrono::milliseconds longest) {
    const std::scoped_lock lock(mutex_);
    holding_ = true;
    longestHold_ = longest;
}

void FakeRegistry::releaseWrites() {
    {
        const std::scoped_lock lock(mutex_);
        holding_ = false;
    }
    heldChanged_.notify_all();
}

bool FakeRegistry::waitForHeldWrite(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return heldChanged_.wait_for(lock, timeout, [this] { return held_ > 0; });
}

int FakeRegistry::heldWrites() const {
    const std::scoped_lock lock(mutex_);
    return held_;
}

void FakeRegistry::setValue(const QString& keyPath, RegistryValue value) {
    const std::scoped_lock lock(mutex_);
    keys_[normalized(keyPath)].set(std::move(value));
}

bool FakeRegistry::hasKey(const QString& keyPath) const {
    const std::scoped_lock lock(mutex_);
    return keys_.contains(normalized(keyPath));
}

RegistryValues FakeRegistry::values(const QString& keyPath) const {
    const std::scoped_lock lock(mutex_);
    const auto key = keys_.find(normalized(keyPath));
    return key != keys_.end() ? key->second : RegistryValues{};
}

QStringList FakeRegistry::valueNames(const QString& keyPath) const {
    QStringList names;
    // values() locks the mutex itself; locking it here as well would deadlock.
    const RegistryValues stored = values(keyPath);
    for (const RegistryValue& value : stored.all())
        names.append(value.name);
    return names;
}

QString FakeRegistry::normalized(const QString& keyPath) {
    const auto names = splitKeyPath(keyPath);
    return names ? names->join(u'\\') : QString();
}
