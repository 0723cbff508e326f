#pragma once

#include "platform/RegistryValues.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The text form of one key, as a registry export writes it: UTF-8, CR LF, a header
// line, an empty line, the key line, then one line per value in order. People may
// edit the file by hand, so reading accepts LF alone and blank lines but is strict
// about every value line.
namespace RegistryFile {

// keyName is the key line's content, e.g. "HKEY_CURRENT_USER\Software\Kronalt".
QByteArray format(const QString& keyName, const RegistryValues& values);

// nullopt unless the text is a well-formed file of exactly that key.
std::optional<RegistryValues> parse(const QByteArray& text, const QString& keyName);

} // namespace RegistryFile
