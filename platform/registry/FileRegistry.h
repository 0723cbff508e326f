#pragma once

#include "platform/Registry.h"

#include <QString>

// One text file per key, in the form of a registry export: the key "\Software\Kronalt"
// is the file "Software/Kronalt.reg" below the root folder. Every write replaces the
// file atomically, so a crash or a full disk never leaves a truncated key. Reading is
// forgiving in the way of a registry import (see RegistryFile): what cannot be read
// is named on standard error and written back as it was. A file over 1 MB is read
// only that far, with a note; the rest is kept as it is.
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
