#pragma once

#include "platform/FileLock.h"

#include <QString>

// One program instance per backup file: two instances on the same file would
// overwrite each other's runs. Two locks keep it so, both let go by the system when
// their process ends, however it ends:
// - the lock file beside the backup, seen by every instance that shares the folder,
//   from this machine or another;
// - a lock file in this user's runtime folder, named after the backup's path, which
//   holds also while the backup's folder is deleted or cannot be written.
class BackupFileLock {
public:
    // backupPath: the backup file the instance is going to use. runtimeFolder: this
    // user's folder for such files ($XDG_RUNTIME_DIR); empty when there is none.
    BackupFileLock(QString backupPath, const QString& runtimeFolder);

    // Whether this instance may use the backup file. A lock file that cannot be made
    // does not stop the program (its backup writes fail visibly anyway); the other
    // lock then keeps a second instance away.
    bool tryLock();

    // Before each backup write, on the writer's thread: takes the lock beside the
    // backup again where it is gone (the folder was deleted and made again) or was
    // never taken (the folder could not be written). Throws EFileError when another
    // instance holds it meanwhile: this one must not write over its runs.
    void holdBesideBackup();

    // For the second instance, in the operator's language.
    QString alreadyRunningMessage() const;

private:
    QString backupPath_;
    QString besideBackup_;
    QString inRuntimeFolder_;
    FileLock runtimeLock_;
    FileLock folderLock_;
};
