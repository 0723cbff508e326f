#include "support/FakeRegistry.h"

#include <algorithm>

class FakeRegistryKey final : public StoredRegistryKey {
public:
    FakeRegistryKey(FakeRegistry& registry, QString path)
        : StoredRegistryKey(registry.keys_.at(path)), registry_(registry), path_(std::move(path)) {}

protected:
    void store(const RegistryValues& values, std::span<const RegistryValue> written) override {
        const bool refused = std::ranges::any_of(written, [&](const RegistryValue& value) {
            return value.name.compare(registry_.refuseWritesOf, Qt::CaseInsensitive) == 0;
        });
        if (registry_.refuseWrites || refused)
            throw ERegistryError("Access denied");
        registry_.keys_[path_] = values;
        ++registry_.stores;
    }

private:
    FakeRegistry& registry_;
    QString path_;
};

std::unique_ptr<RegistryKey> FakeRegistry::openKey(const QString& path, RegistryOpenMode mode) {
    const QString key = normalized(path);
    if (key.isEmpty())
        return nullptr;
    if (!keys_.contains(key)) {
        if (mode == RegistryOpenMode::ExistingOnly || refuseCreate)
            return nullptr;
        keys_[key] = {};
    }
    return std::make_unique<FakeRegistryKey>(*this, key);
}

void FakeRegistry::setValue(const QString& keyPath, RegistryValue value) {
    keys_[normalized(keyPath)].set(std::move(value));
}

bool FakeRegistry::hasKey(const QString& keyPath) const {
    return keys_.contains(normalized(keyPath));
}

RegistryValues FakeRegistry::values(const QString& keyPath) const {
    const auto key = keys_.find(normalized(keyPath));
    return key != keys_.end() ? key->second : RegistryValues{};
}

QStringList FakeRegistry::valueNames(const QString& keyPath) const {
    QStringList names;
    const RegistryValues stored = values(keyPath);
    for (const RegistryValue& value : stored.all())
        names.append(value.name);
    return names;
}

QString FakeRegistry::normalized(const QString& keyPath) {
    const auto names = splitKeyPath(keyPath);
    return names ? names->join(u'\\') : QString();
}
