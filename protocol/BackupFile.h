#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>

class BackupFileLock;

// The backup file that carries the protocol from one program start to the next. It is
// the program's own file: it is never read or written through a symbolic link, and an
// existing file that cannot be read, or that is too large for the pane, is never
// overwritten but kept under a new name.
class BackupFile {
public:
    static const QString fileName;

    // The most the pane takes at start within a second, whatever the lines look like
    // (bench/protocol measures the load at these limits). A larger backup is kept
    // aside: a start must never wait on it, nor run out of memory.
    static constexpr qint64 largestBytes = 4 * 1024 * 1024;
    static constexpr qsizetype mostLines = 60'000;
    static constexpr qsizetype longestLine = 10'000;

    // folder: with its trailing separator.
    explicit BackupFile(QString folder);

    const QString& path() const { return path_; }

    struct Loaded {
        QStringList lines;
        // Empty, or why the file is there but was not loaded: for the operator.
        QString problem;
    };
    // A missing file gives no lines and no problem (the first start).
    Loaded load();

    // Replaces the file with the bytes (see AtomicFile). A file that load() did not
    // take is first renamed with the time of the write in its name. Throws EFileError.
    // Called from the backup writer's thread only, after load().
    void write(const QByteArray& bytes, const QDateTime& now);

    // From now on every write first holds the lock beside the file (see
    // BackupFileLock::holdBesideBackup). The lock outlives the writes.
    void writeUnder(BackupFileLock& lock) { lock_ = &lock; }

    // Removes what writes killed before their end left beside the file (see
    // AtomicFile::removeLeftovers); how many.
    int removeLeftovers() const;

    // Why a file is kept aside; the word goes into its new name.
    enum class Aside { None, Unreadable, TooLarge };
    // The name a backup is kept under, e.g.
    // "Kronalt-Sicherungsdatei-unlesbar-2026-12-16-07-12-05.txt".
    QString keptAsidePath(Aside why, const QDateTime& now) const;

private:
    Loaded keepAside(Aside why, const QString& reason);

    QString folder_;
    QString path_;
    std::atomic<Aside> keepAsideFirst_ = Aside::None;
    std::atomic<BackupFileLock*> lock_ = nullptr;
};
