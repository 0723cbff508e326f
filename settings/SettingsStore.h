#pragma once

#include "settings/Settings.h"

#include <QString>

class Registry;

// "\Software\" and the executable's file name without extension, so that a renamed
// copy of the program keeps settings of its own.
QString SettingsKeyPath(const QString& executableBaseName);

// Reads the stored values in their fixed order, each put in place at once, and stops
// quietly at the first one that is missing or unreadable: the rest keep the values
// they had. A missing key changes nothing. Never throws a registry failure.
void LoadSettings(Registry& registry, const QString& keyPath, Settings& settings);

// Writes the thirteen values in their fixed order, creating the key when needed;
// nothing when the key cannot be opened. A refused write stops at that value and
// throws ERegistryError, leaving the values after it as they were stored.
// "StampTime" is never written here, so an open run survives the program's end.
void SaveSettings(Registry& registry, const QString& keyPath, const Settings& settings);
