#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <sys/types.h>

// A held UUCP lock file; removing it on destruction gives the device free again.
class UucpLockFile {
public:
    explicit UucpLockFile(QString path) : path_(std::move(path)) {}
    ~UucpLockFile();
    UucpLockFile(const UucpLockFile&) = delete;
    UucpLockFile& operator=(const UucpLockFile&) = delete;

    const QString& path() const { return path_; }

private:
    QString path_;
};

// The lock-file convention that serial programs on Linux share (minicom, the
// modem manager, lockdev): while a program uses /dev/ttyUSB0, the lock folder
// holds "LCK..ttyUSB0" with the program's process id as ten characters and a
// newline. A file whose process no longer runs is stale and may be removed.
class UucpLocks {
public:
    // "/run/lock" and "/var/lock" (often the same folder).
    static QStringList systemFolders();

    explicit UucpLocks(QStringList folders = systemFolders()) : folders_(std::move(folders)) {}

    // "LCK..ttyUSB0" for "/dev/ttyUSB0"; "LCK..pts_3" for "/dev/pts/3". The
    // device is named by its real path, whatever link leads to it.
    static QString lockName(const QString& devicePath);

    // The process that holds the device's lock, 0 when nobody does (stale files
    // do not count).
    pid_t holder(const QString& devicePath) const;

    struct Acquired {
        std::unique_ptr<UucpLockFile> lock; // empty when no folder can take a file
        int error = 0;                      // EBUSY when another process holds it
    };
    // Takes the device's lock in the first folder that can be written, removing
    // stale files on the way. Without any writable folder the device is opened
    // unlocked, as other programs do.
    Acquired acquire(const QString& devicePath) const;

private:
    QStringList folders_;
};
