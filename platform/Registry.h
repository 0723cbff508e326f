#pragma once

#include "platform/Errors.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>

// A value that is missing, of the wrong type or length, or a write that was refused.
class ERegistryError : public KronaltError {
public:
    explicit ERegistryError(const std::string& what)
        : KronaltError(what), reason_(QString::fromLocal8Bit(what)) {}
    explicit ERegistryError(const char* what) : ERegistryError(std::string(what)) {}
    ERegistryError(const std::string& what, QString reason)
        : KronaltError(what), reason_(std::move(reason)) {}

    // Why, without the registry's own wording around it: for the status line.
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// One value of a change written as a whole: a REG_DWORD or a REG_SZ.
struct NamedValue {
    QString name;
    std::variant<std::uint32_t, QString> value;
};

// One open key. Destroying it closes it.
class RegistryKey {
public:
    RegistryKey() = default;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    virtual ~RegistryKey() = default;

    // Value names compare without regard to case, as in the Windows registry.
    // Reads throw ERegistryError when the value is missing or not a REG_DWORD.
    virtual std::uint32_t readDword(QStringView name) const = 0;
    // Throws ERegistryError unless the value is a REG_BINARY of exactly eight bytes,
    // which hold a little-endian IEEE 754 double.
    virtual double readDouble(QStringView name) const = 0;
    // Throws ERegistryError unless the value is a REG_SZ.
    virtual QString readString(QStringView name) const = 0;

    // Writes throw ERegistryError when refused; the key then keeps its previous value.
    virtual void writeDword(QStringView name, std::uint32_t value) = 0;
    virtual void writeDouble(QStringView name, double value) = 0;
    // Stored as REG_SZ.
    virtual void writeString(QStringView name, const QString& text) = 0;
    // Writes all of them as one change where the store allows it (a key file is then
    // replaced once, not once per value); otherwise one after the other.
    virtual void writeValues(std::span<const NamedValue> values) {
        for (const NamedValue& value : values) {
            if (const auto* number = std::get_if<std::uint32_t>(&value.value))
                writeDword(value.name, *number);
            else
                writeString(value.name, std::get<QString>(value.value));
        }
    }

    // What the operator should know about the stored key, found when it was opened:
    // why its values could not be read, or why writes will be refused. Empty when
    // all is well.
    virtual QString problem() const { return {}; }
};

enum class RegistryOpenMode { ExistingOnly, CreateIfMissing };

// Keys below HKEY_CURRENT_USER holding typed values.
class Registry {
public:
    virtual ~Registry() = default;

    // A path such as "\Software\Kronalt". Null when the key is missing (ExistingOnly),
    // cannot be created, or the path is not a plain key path.
    virtual std::unique_ptr<RegistryKey> openKey(const QString& path, RegistryOpenMode mode) = 0;

    // The key names of a path, leading backslash optional; nullopt for an empty path,
    // an empty name, "." or "..", or a name holding "/" or a control character. The
    // settings path is built from the executable's file name, so a renamed executable
    // must not be able to reach files outside the registry's own folder.
    static std::optional<QStringList> splitKeyPath(const QString& path);
};
