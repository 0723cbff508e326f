/*
 * Guards one backup file with two lock files, one in the runtime folder and one beside the backup.
 * tryLock() takes them in that order at start, and holdBesideBackup() renews only the second
 * before a write. In both, only a lock held elsewhere counts as a refusal.
 */
#include "protocol/BackupFileLock.h"

#include "platform/Errors.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace {

// The backup's name and a digest of its full path: one lock per backup file.
QString runtimeLockPath(const QString& backupPath, const QString& runtimeFolder) {
    if (runtimeFolder.isEmpty())
        return {};
    // Relative paths and detours such as "a/../b" are resolved first, so that each spelling yields
    // the same digest.
    const QString absolute = QDir::cleanPath(QFileInfo(backupPath).absoluteFilePath());
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(absolute), QCryptographicHash::Sha1).toHex();
    return runtimeFolder + u'/' + QFileInfo(backupPath).completeBaseName() + u'-' +
           QString::fromLatin1(digest) + QStringLiteral(".lock");
}

} // namespace

// The later members are built from backupPath_, not from the parameter, which has been moved from
// by then.
BackupFileLock::BackupFileLock(QString backupPath, const QString& runtimeFolder)
    : backupPath_(std::move(backupPath)),
      besideBackup_(QFileInfo(backupPath_).path() + u'/' +
                    QFileInfo(backupPath_).completeBaseName() + QStringLiteral(".lock")),
      inRuntimeFolder_(runtimeLockPath(backupPath_, runtimeFolder)) {}

bool BackupFileLock::tryLock() {
    if (!inRuntimeFolder_.isEmpty() &&
        runtimeLock_.tryLock(inRuntimeFolder_) == FileLock::Outcome::HeldElsewhere)
        return false;
    // The folder may not exist yet, and the lock file needs it. A failure is left to the lock
    // attempt.
    QDir().mkpath(QFileInfo(backupPath_).path());
    if (folderLock_.tryLock(besideBackup_) == FileLock::Outcome::HeldElsewhere) {
        // A refused instance keeps neither lock.
        runtimeLock_.release();
        return false;
    }
    return true;
}

void BackupFileLock::holdBesideBackup() {
    if (folderLock_.isInPlace())
        return;
    // Any other outcome lets the write go on, even when no lock file could be made.
    if (folderLock_.tryLock(besideBackup_) == FileLock::Outcome::HeldElsewhere)
        throw EFileError(
            QStringLiteral("%1: ein anderes Programm verwendet die Sicherungsdatei inzwischen "
                           "(Sperrdatei %2); sie wird nicht überschrieben")
                .arg(QDir::toNativeSeparators(backupPath_), QDir::toNativeSeparators(besideBackup_))
                .toLocal8Bit()
                .toStdString());
}

QString BackupFileLock::alreadyRunningMessage() const {
    return QStringLiteral("%1 läuft bereits und verwendet die Sicherungsdatei\n%2\n\nEin zweites "
                          "Programm würde die Läufe des ersten überschreiben; es wird beendet.")
        .arg(QCoreApplication::applicationName(), QDir::toNativeSeparators(backupPath_));
}
