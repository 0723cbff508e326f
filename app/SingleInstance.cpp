#include "app/SingleInstance.h"

#include "platform/ApplicationLocation.h"
#include "platform/AtomicFile.h"
#include "protocol/BackupFile.h"
#include "protocol/BackupFileLock.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QStandardPaths>

std::unique_ptr<BackupFileLock> LockBackupFileOrTell(const ApplicationLocation& location) {
    auto lock = std::make_unique<BackupFileLock>(
        location.dataFolder() + BackupFile::fileName,
        QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    if (lock->tryLock())
        return lock;
    QMessageBox::warning(nullptr, QCoreApplication::applicationName(),
                         lock->alreadyRunningMessage());
    return nullptr;
}

void RemoveLeftoversOfKilledWrites(const ApplicationLocation& location, const QString& keyFile) {
    AtomicFile::removeLeftovers(location.dataFolder() + BackupFile::fileName);
    if (!keyFile.isEmpty())
        AtomicFile::removeLeftovers(keyFile);
}
