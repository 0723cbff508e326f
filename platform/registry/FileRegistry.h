#pragma once

#include "platform/Registry.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <mutex>

// One text file per key, in the form of a registry export: the key "\Software\Kronalt"
// is the file "Software/Kronalt.reg" below the root folder. Every write replaces the
// file atomically, so a crash or a full disk never leaves a truncated key. Reading is
// forgiving in the way of a registry import (see RegistryFile): what cannot be read
// is named on standard error, once and shortened, and written back as it was.
//
// What the operator must know comes as the key's problem():
// - a file that cannot be read, or one over 1 MB (read only that far), is kept under
//   "<name>-unlesbar-<time>.reg" or "<name>-zu-gross-<time>.reg" before the first
//   write, instead of being overwritten;
// - a key file that is a symbolic link (a dotfile manager's) is read and written at
//   its target only when the target reads as a key file; otherwise nothing is written
//   and every write is refused with the reason.
//
// Keys may be opened and written on any thread.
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
    // Writes a note on standard error unless this file had the same one before.
    void noteOnce(const QString& fileName, const QString& text);

    QString root_;
    std::mutex notedMutex_;
    QSet<QByteArray> noted_;
};
