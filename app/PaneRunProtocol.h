#pragma once

#include "protocol/ProtocolBackup.h"
#include "protocol/ProtocolFeed.h"
#include "protocol/ProtocolPane.h"
#include "timing/RunProtocol.h"

// The run's protocol as the main window has it: each line goes to the feed's recorder
// (the open race's record), then into the pane, the pane goes to its backup file, and
// the feed tells every reader the line.
class PaneRunProtocol final : public RunProtocol {
public:
    PaneRunProtocol(ProtocolPane& pane, ProtocolBackup& backup, ProtocolFeed& feed)
        : pane_(pane), backup_(backup), feed_(feed) {}

    void AddProtocolLine(const QString& text) override {
        feed_.recordBeforeWriting(text);
        pane_.AddProtocolLine(text);
        feed_.tellLineWritten(text);
    }
    // Lines of the open race's record that a kill took from the backup, put back at the
    // race's opening: into the pane and its backup only. The record has them, and the
    // readers (the broker's outbox among them) were told them when they were written.
    void RestoreLines(const QStringList& lines) {
        for (const QString& line : lines)
            pane_.AddProtocolLine(line);
        backup_.SaveBackupProtocol();
    }
    void SaveBackupProtocol() override { backup_.SaveBackupProtocol(); }
    void WaitForBackup() override { backup_.WaitForBackup(); }
    QStringList lines() const override { return pane_.lines(); }

private:
    ProtocolPane& pane_;
    ProtocolBackup& backup_;
    ProtocolFeed& feed_;
};
