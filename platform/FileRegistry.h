#pragma once

#include "platform/Registry.h"

#include <QString>

// One text file per key, in the form of a registry export: the key "\Software\Kronalt"
// is the file "Software/Kronalt.reg" below the root folder. Every write replaces the
// file atomically, so a crash or a full disk never leaves a truncated key. A file that
// cannot be read or parsed counts as a key whose values are all missing; it is left
// as it is until the next write to that key.
class FileRegistry final : public Registry {
public:
    // The root ${XDG_CONFIG_HOME:-~/.config}/HKEY_CURRENT_USER.
    FileRegistry();
    explicit FileRegistry(QString rootFolder);

    std::unique_ptr<RegistryKey> openKey(const QString& path, RegistryOpenMode mode) override;

    // The file behind a key path; empty when the path is refused.
    QString fileOfKey(const QString& path) const;
    const QString& rootFolder() const { return root_; }

    static QString defaultRootFolder();

private:
    QString root_;
};
