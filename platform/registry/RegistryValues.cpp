/*
 * Converts numbers and text to and from the little-endian bytes a registry value holds, and keeps
 * one key's values in a vector with a hash of case-folded names beside it. Reads look a value up
 * through that hash and check its type and size before decoding; a missing or unfit value ends in
 * ERegistryError. Writes on an open key build RegistryValue objects and go through
 * StoredRegistryKey::write, which changes a copy, hands it to store() and adopts it only once that
 * has returned.
 */
#include "platform/registry/RegistryValues.h"

#include <QtEndian>
#include <bit>

namespace {

[[noreturn]] void fail(const char* reason, QStringView name) {
    throw ERegistryError(QStringLiteral("%1 '%2'").arg(QLatin1String(reason), name).toStdString());
}

} // namespace

RegistryValue RegistryValue::dword(QString name, std::uint32_t value) {
    QByteArray data(sizeof value, Qt::Uninitialized);
    qToLittleEndian(value, data.data());
    return {std::move(name), RegistryType::Dword, data};
}

// The bit pattern of the double is stored as eight binary bytes, lowest first: 1.0 is
// 0x3FF0000000000000 and becomes six zero bytes, then F0 3F. readDouble accepts just this type and
// size.
RegistryValue RegistryValue::binaryDouble(QString name, double value) {
    QByteArray data(sizeof value, Qt::Uninitialized);
    qToLittleEndian(std::bit_cast<std::uint64_t>(value), data.data());
    return {std::move(name), RegistryType::Binary, data};
}

RegistryValue RegistryValue::string(QString name, const QString& text) {
    QByteArray data;
    data.reserve((text.size() + 1) * 2);
    // The appended zero is encoded like any other unit, so "A" becomes 41 00 00 00. A character
    // outside the basic plane goes out as its two surrogates.
    for (const QChar character : text + QChar(u'\0')) {
        const char16_t unit = qToLittleEndian(character.unicode());
        data.append(reinterpret_cast<const char*>(&unit), sizeof unit);
    }
    return {std::move(name), RegistryType::String, data};
}

const RegistryValue* RegistryValues::find(QStringView name) const {
    const auto found = index_.constFind(hashKey(name));
    return found != index_.cend() ? &values_[*found] : nullptr;
}

void RegistryValues::set(RegistryValue value) {
    const auto found = index_.constFind(hashKey(value.name));
    if (found != index_.cend()) {
        // Keep the stored spelling of the name, as the registry does.
        RegistryValue& existing = values_[*found];
        existing.type = value.type;
        existing.data = std::move(value.data);
    } else {
        // The index holds positions, not pointers, so it survives the vector growing. The size
        // must be taken before push_back, while it still equals the new value's position.
        index_.insert(hashKey(value.name), values_.size());
        values_.push_back(std::move(value));
    }
}

std::uint32_t RegistryValues::readDword(QStringView name) const {
    const RegistryValue* value = find(name);
    if (value == nullptr)
        fail("Value not found:", name);
    // The size is checked as well as the type because the conversion below reads four bytes
    // whatever the array holds.
    if (value->type != RegistryType::Dword || value->data.size() != sizeof(std::uint32_t))
        fail("Invalid data type for", name);
    return qFromLittleEndian<std::uint32_t>(value->data.constData());
}

double RegistryValues::readDouble(QStringView name) const {
    const RegistryValue* value = find(name);
    if (value == nullptr)
        fail("Value not found:", name);
    if (value->type != RegistryType::Binary || value->data.size() != sizeof(double))
        fail("Invalid data type for", name);
    return std::bit_cast<double>(qFromLittleEndian<std::uint64_t>(value->data.constData()));
}

// REG_SZ data as Windows keeps it, UTF-16LE; the text ends at the first zero, as a
// registry reader's does (a value written without its zero ends with the data).
QString RegistryValues::readString(QStringView name) const {
    const RegistryValue* value = find(name);
    if (value == nullptr)
        fail("Value not found:", name);
    // An odd byte count would leave half a unit at the end, and the loop below would read past the
    // data.
    if (value->type != RegistryType::String || value->data.size() % 2 != 0)
        fail("Invalid data type for", name);
    QString text;
    for (qsizetype i = 0; i < value->data.size(); i += 2) {
        const auto unit = qFromLittleEndian<char16_t>(value->data.constData() + i);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

void StoredRegistryKey::writeDword(QStringView name, std::uint32_t value) {
    const RegistryValue single = RegistryValue::dword(name.toString(), value);
    write({&single, 1});
}

void StoredRegistryKey::writeDouble(QStringView name, double value) {
    const RegistryValue single = RegistryValue::binaryDouble(name.toString(), value);
    write({&single, 1});
}

void StoredRegistryKey::writeString(QStringView name, const QString& text) {
    const RegistryValue single = RegistryValue::string(name.toString(), text);
    write({&single, 1});
}

void StoredRegistryKey::writeValues(std::span<const NamedValue> values) {
    std::vector<RegistryValue> all;
    all.reserve(values.size());
    for (const NamedValue& value : values) {
        if (const auto* number = std::get_if<std::uint32_t>(&value.value))
            all.push_back(RegistryValue::dword(value.name, *number));
        else
            all.push_back(RegistryValue::string(value.name, std::get<QString>(value.value)));
    }
    // If a name occurs twice in the batch, the later value wins in the updated set, while
    // `written` still lists both.
    write(all);
}

void StoredRegistryKey::write(std::span<const RegistryValue> written) {
    RegistryValues updated = values_;
    for (const RegistryValue& value : written)
        updated.set(value);
    try {
        store(updated, written);
    } catch (const ERegistryError& refusal) {
        throw ERegistryError(QStringLiteral("Failed to set data for '%1': %2")
                                 .arg(written.front().name, QString::fromStdString(refusal.what()))
                                 .toStdString(),
                             refusal.reason());
    }
    // Reached only when store() returned normally, so after an exception reads still give the old
    // values.
    values_ = std::move(updated);
}
