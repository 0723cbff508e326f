/*
 * Keeps two instances off the same backup file. The instance that gets the lock also runs an
 * activation server; a later start fails to lock, asks that server to raise its window, and gives
 * up.
 */
#include "app/SingleInstance.h"

#include "app/InstanceActivation.h"
#include "platform/ApplicationLocation.h"
#include "platform/AtomicFile.h"
#include "protocol/BackupFile.h"
#include "protocol/BackupFileLock.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QStandardPaths>

namespace {

// Long enough for a running program that is busy writing its backup; a program that
// does not answer in this time hangs, and the message says at least that it runs.
constexpr std::chrono::seconds answerTime(5);

// Lock, asking side and listening side all take the path from here: if they differed, a second
// start would ask on a socket where no one listens.
QString backupPathOf(const ApplicationLocation& location) {
    return location.dataFolder() + BackupFile::fileName;
}

} // namespace

std::unique_ptr<BackupFileLock> LockBackupFileOrTell(const ApplicationLocation& location,
                                                     bool* broughtToFront) {
    auto lock = std::make_unique<BackupFileLock>(
        backupPathOf(location), QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    if (lock->tryLock())
        return lock;
    const bool inFront =
        ActivateRunningInstance(ActivationSocketName(backupPathOf(location)), answerTime);
    // Written only when the lock was refused; after a successful lock the caller's variable keeps
    // its old value.
    if (broughtToFront != nullptr)
        *broughtToFront = inFront;
    if (!inFront)
        QMessageBox::warning(nullptr, QCoreApplication::applicationName(),
                             lock->alreadyRunningMessage());
    return nullptr;
}

std::unique_ptr<ActivationServer> BringToFrontOnSecondStart(const ApplicationLocation& location,
                                                            QWidget& window) {
    // The callback keeps a reference to the window, so the window must outlive the returned
    // server.
    return std::make_unique<ActivationServer>(ActivationSocketName(backupPathOf(location)),
                                              [&window] { BringWindowToFront(window); });
}

void RemoveLeftoversOfKilledWrites(const ApplicationLocation& location, const QString& keyFile) {
    AtomicFile::removeLeftovers(location.dataFolder() + BackupFile::fileName);
    // An empty name means there is no key file to look beside.
    if (!keyFile.isEmpty())
        AtomicFile::removeLeftovers(keyFile);
}
