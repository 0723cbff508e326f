#pragma once

#include "platform/Registry.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <span>
#include <utility>
#include <vector>

// The registry's type code of a value. Codes other than these are kept as they come.
enum class RegistryType : std::uint32_t { String = 1, Binary = 3, Dword = 4 };

// One value as the registry holds it: a type code and raw bytes.
struct RegistryValue {
    QString name;
    RegistryType type = RegistryType::Binary;
    QByteArray data;

    static RegistryValue dword(QString name, std::uint32_t value);
    static RegistryValue binaryDouble(QString name, double value);
    // REG_SZ data is UTF-16LE with a terminating zero, as Windows keeps it.
    static RegistryValue string(QString name, const QString& text);

    bool operator==(const RegistryValue&) const = default;
};

// The values of one key in the order they were first written, found by name through
// a hash, so that reading a key of many values stays linear.
class RegistryValues {
public:
    const RegistryValue* find(QStringView name) const;
    // Replaces a value of the same name in its place, or appends a new one.
    void set(RegistryValue value);
    const std::vector<RegistryValue>& all() const { return values_; }

    std::uint32_t readDword(QStringView name) const;
    double readDouble(QStringView name) const;
    QString readString(QStringView name) const;

    bool operator==(const RegistryValues& other) const { return values_ == other.values_; }

private:
    static QString hashKey(QStringView name) { return name.toString().toCaseFolded(); }

    std::vector<RegistryValue> values_;
    QHash<QString, std::size_t> index_;
};

// A key whose values are taken once when it is opened and stored as a whole on
// every write, so a refused write leaves both the store and the open key unchanged.
class StoredRegistryKey : public RegistryKey {
public:
    explicit StoredRegistryKey(RegistryValues values) : values_(std::move(values)) {}

    std::uint32_t readDword(QStringView name) const override { return values_.readDword(name); }
    double readDouble(QStringView name) const override { return values_.readDouble(name); }
    QString readString(QStringView name) const override { return values_.readString(name); }
    void writeDword(QStringView name, std::uint32_t value) override;
    void writeDouble(QStringView name, double value) override;
    void writeString(QStringView name, const QString& text) override;
    // One store for all of them.
    void writeValues(std::span<const NamedValue> values) override;

protected:
    // Stores all values after a write of `written`, as one change; throws
    // ERegistryError with the reason when they cannot be stored.
    virtual void store(const RegistryValues& values, std::span<const RegistryValue> written) = 0;

private:
    void write(std::span<const RegistryValue> values);

    RegistryValues values_;
};
