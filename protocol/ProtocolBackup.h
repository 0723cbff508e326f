#pragma once

#include "protocol/BackupFile.h"
#include "protocol/BackupWriter.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

class ProtocolPane;

// Carries the protocol pane to the next start in the backup file: loads it at start,
// hands every change to the writer thread, and writes it a last time at shutdown.
class ProtocolBackup {
public:
    // backupFolder: where the backup file lives, with its trailing separator.
    ProtocolBackup(ProtocolPane& pane, QString backupFolder);
    ~ProtocolBackup();
    ProtocolBackup(const ProtocolBackup&) = delete;
    ProtocolBackup& operator=(const ProtocolBackup&) = delete;

    // Fills the pane from the backup file with the last 18 lines in view. A missing
    // file leaves the pane as it is, silently; a file that is there but cannot be read
    // (or is a link) leaves it as well and is reported through writer().
    void LoadBackupProtocol();
    // Hands the pane's text to the backup writer and returns at once; the file is
    // replaced on the writer's thread. Never throws: a failure is reported through
    // writer() and the protocol stays in the pane, to be written again.
    void SaveBackupProtocol();
    // At shutdown: writes the pane a last time and waits for it. Throws EFileError
    // when that last write failed.
    void FinishBackup();
    // Waits until every backup handed over so far is on disk (or has failed).
    void WaitForBackup();
    // From now on every write holds the lock beside the backup file first (see
    // BackupFileLock::holdBesideBackup); the lock outlives this object.
    void writeUnder(BackupFileLock& lock) { file_.writeUnder(lock); }
    // The writer, whose failureChanged signal carries the status line's text.
    BackupWriter& writer() { return *writer_; }
    const BackupWriter& writer() const { return *writer_; }

    // Keeps a protocol that is about to leave the pane: writes the lines as a new file
    // beside the backup file, named with the time, e.g.
    // "Kronalt-Sicherungsdatei-ersetzt-2026-12-16-09-05-03.txt" (never over another
    // file), and returns its path. Throws EFileError.
    QString KeepAside(const QStringList& lines, const QDateTime& now) const;

    QString BackupFilePath() const;

private:
    ProtocolPane& pane_;
    BackupFile file_;
    std::unique_ptr<BackupWriter> writer_;
};
