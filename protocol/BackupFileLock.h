#pragma once

#include <QLockFile>
#include <QString>

// One program instance per backup file: two instances on the same file would
// overwrite each other's runs. The lock is a file beside the backup that names the
// holding process; the lock of a process that no longer runs is taken over.
class BackupFileLock {
public:
    // backupPath: the backup file the instance is going to use.
    explicit BackupFileLock(QString backupPath);

    // Whether this instance may use the backup file. A lock that cannot be created at
    // all (a folder that cannot be written) does not stop the program: its backup
    // writes fail visibly anyway.
    bool tryLock();

    // For the second instance, in the operator's language.
    QString alreadyRunningMessage() const;

private:
    QString backupPath_;
    QLockFile lock_;
};
