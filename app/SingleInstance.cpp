#include "app/SingleInstance.h"

#include "platform/ApplicationLocation.h"
#include "protocol/BackupFile.h"
#include "protocol/BackupFileLock.h"

#include <QCoreApplication>
#include <QMessageBox>

std::unique_ptr<BackupFileLock> LockBackupFileOrTell(const ApplicationLocation& location) {
    auto lock = std::make_unique<BackupFileLock>(location.dataFolder() + BackupFile::fileName);
    if (lock->tryLock())
        return lock;
    QMessageBox::warning(nullptr, QCoreApplication::applicationName(),
                         lock->alreadyRunningMessage());
    return nullptr;
}
