#pragma once

#include "protocol/ProtocolBackup.h"
#include "protocol/ProtocolPane.h"
#include "timing/RunProtocol.h"

#include <functional>

// The run's protocol as the main window has it: lines go into the pane, and the pane
// goes to its backup file.
class PaneRunProtocol final : public RunProtocol {
public:
    PaneRunProtocol(ProtocolPane& pane, ProtocolBackup& backup) : pane_(pane), backup_(backup) {}

    void AddProtocolLine(const QString& text) override {
        pane_.AddProtocolLine(text);
        if (lineWritten_)
            lineWritten_(text);
    }
    void SaveBackupProtocol() override { backup_.SaveBackupProtocol(); }
    void WaitForBackup() override { backup_.WaitForBackup(); }
    QStringList lines() const override { return pane_.lines(); }

    // Told of every line the run writes, after the pane has it (the broker's publication).
    void setLineListener(std::function<void(const QString&)> lineWritten) {
        lineWritten_ = std::move(lineWritten);
    }

private:
    ProtocolPane& pane_;
    ProtocolBackup& backup_;
    std::function<void(const QString&)> lineWritten_;
};
