#include "protocol/BackupFileLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

BackupFileLock::BackupFileLock(QString backupPath)
    : backupPath_(std::move(backupPath)),
      lock_(QFileInfo(backupPath_).path() + u'/' + QFileInfo(backupPath_).completeBaseName() +
            QStringLiteral(".lock")) {
    // Only a holder that no longer runs frees the lock, never the lock's age: a race
    // day lasts longer than any age one could choose.
    lock_.setStaleLockTime(0);
}

bool BackupFileLock::tryLock() {
    QDir().mkpath(QFileInfo(backupPath_).path());
    return lock_.tryLock(0) || lock_.error() != QLockFile::LockFailedError;
}

QString BackupFileLock::alreadyRunningMessage() const {
    return QStringLiteral("%1 läuft bereits und verwendet die Sicherungsdatei\n%2\n\nEin zweites "
                          "Programm würde die Läufe des ersten überschreiben; es wird beendet.")
        .arg(QCoreApplication::applicationName(), QDir::toNativeSeparators(backupPath_));
}
