#pragma once

#include "settings/Settings.h"

#include <QString>

class Registry;
class RegistryKey;

// "\Software\" and the executable's file name without extension, so that a renamed
// copy of the program keeps settings of its own.
QString SettingsKeyPath(const QString& executableBaseName);

// Reads the stored values in their fixed order, each put in place at once. A value
// that is missing or unreadable keeps the setting's value and stops nothing: the
// rest are read all the same. A resolution "Acc" outside 0 to 2 reads as 2. A
// missing key changes nothing. Never throws a registry failure. Returns what the
// operator should know about the stored key (see RegistryKey::problem), else empty.
QString LoadSettings(Registry& registry, const QString& keyPath, Settings& settings);

// The broker's address and CA file ("MqttBroker", "MqttCaFile", REG_SZ) are read but
// never written: they are set in the key file, which keeps them.
// Writes the fifteen values in their fixed order, the live page's address
// ("WebAddress", REG_SZ) last, as one change of the key (one atomic replacement of a
// key file), creating the key when needed; nothing when the key cannot be opened. A refused write
// throws ERegistryError and leaves the stored key as it was. "StampTime" is never written here, so
// an open run survives the program's end.
void SaveSettings(Registry& registry, const QString& keyPath, const Settings& settings);
// The same on a key already open.
void WriteSettings(RegistryKey& key, const Settings& settings);
