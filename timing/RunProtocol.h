#pragma once

#include <QString>
#include <QStringList>

// Where a run writes its lines: the time protocol. The run controller knows no more of
// it than this, so the pane, its backup and whatever follows the protocol stay apart
// from the timing; the main window hands it the pane.
class RunProtocol {
public:
    virtual ~RunProtocol() = default;

    // Appends one line at the end of the protocol.
    virtual void AddProtocolLine(const QString& text) = 0;
    // Hands the protocol as it stands to the backup; returns at once and never throws.
    virtual void SaveBackupProtocol() = 0;
    // Blocks until what was handed to the backup is written or its write has failed.
    // Thread-safe: the settings key's writer waits here before it clears the stamp.
    virtual void WaitForBackup() = 0;
    // The protocol's lines as they stand.
    virtual QStringList lines() const = 0;
};
