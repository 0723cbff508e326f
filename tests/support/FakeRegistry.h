#pragma once

#include "platform/registry/RegistryValues.h"

#include <QStringList>
#include <map>

// Keys in memory. Tests put values of any type in place, refuse writes or the
// creation of keys, and look at what the code under test stored.
class FakeRegistry final : public Registry {
public:
    std::unique_ptr<RegistryKey> openKey(const QString& path, RegistryOpenMode mode) override;

    // Creates the key when needed.
    void setValue(const QString& keyPath, RegistryValue value);
    bool hasKey(const QString& keyPath) const;
    // Empty when the key is missing.
    RegistryValues values(const QString& keyPath) const;
    QStringList valueNames(const QString& keyPath) const;

    // Every write fails, as with a key the user may read but not change.
    bool refuseWrites = false;
    // Only writes of this value fail, when set.
    QString refuseWritesOf;
    // A missing key cannot be created.
    bool refuseCreate = false;
    // How many times a key was stored: once per change that reached the store.
    int stores = 0;

private:
    friend class FakeRegistryKey;
    static QString normalized(const QString& keyPath);

    std::map<QString, RegistryValues> keys_;
};
