#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>

// The backup file that carries the protocol from one program start to the next. It is
// the program's own file: it is never read or written through a symbolic link, and an
// existing file that cannot be read is never overwritten but kept under a new name.
class BackupFile {
public:
    static const QString fileName;

    // folder: with its trailing separator.
    explicit BackupFile(QString folder);

    const QString& path() const { return path_; }

    struct Loaded {
        QStringList lines;
        // Empty, or why the file is there but could not be read: for the operator.
        QString problem;
    };
    // A missing file gives no lines and no problem (the first start).
    Loaded load();

    // Replaces the file with the bytes (see AtomicFile). An unreadable file found by
    // load() is first renamed with the time of the write in its name. Throws EFileError.
    // Called from the backup writer's thread only, after load().
    void write(const QByteArray& bytes, const QDateTime& now);

    // The name an unreadable backup is kept under, e.g.
    // "Kronalt-Sicherungsdatei-unlesbar-2026-12-16-07-12-05.txt".
    QString keptAsidePath(const QDateTime& now) const;

private:
    QString folder_;
    QString path_;
    std::atomic<bool> keepAsideFirst_ = false;
};
