#pragma once

#include <QString>

// An exclusive lock on a file (flock), held as long as the object holds it. The
// system lets go of it when the process ends, however it ends, so a killed holder
// leaves no stale lock to judge; the file is removed when the lock is released.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    enum class Outcome {
        Taken,
        // Another holder has it: another process, or another FileLock of this one.
        HeldElsewhere,
        // The file can be neither made nor opened (a missing or read-only folder).
        Unavailable,
    };
    // Takes the lock on the file at path, making the file when it is missing; an
    // existing file is locked also where it cannot be written. A lock held already is
    // released first.
    Outcome tryLock(const QString& path);
    bool isHeld() const { return descriptor_ >= 0; }
    // Whether the locked file still stands at its path: deleting it, or its folder,
    // leaves the lock on a file nobody else can find.
    bool isInPlace() const;
    void release();

private:
    QString path_;
    int descriptor_ = -1;
};
