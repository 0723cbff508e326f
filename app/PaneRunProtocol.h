#pragma once

#include "protocol/ProtocolBackup.h"
#include "protocol/ProtocolPane.h"
#include "timing/RunProtocol.h"

#include <functional>
#include <utility>

// The run's protocol as the main window has it: lines go into the pane, and the pane
// goes to its backup file.
class PaneRunProtocol final : public RunProtocol {
public:
    using LineListener = std::function<void(const QString&)>;

    PaneRunProtocol(ProtocolPane& pane, ProtocolBackup& backup) : pane_(pane), backup_(backup) {}

    void AddProtocolLine(const QString& text) override {
        pane_.AddProtocolLine(text);
        for (const LineListener& listener : {lineWritten_, lineObserver_})
            if (listener)
                listener(text);
    }
    void SaveBackupProtocol() override { backup_.SaveBackupProtocol(); }
    void WaitForBackup() override { backup_.WaitForBackup(); }
    QStringList lines() const override { return pane_.lines(); }

    // Told of every line the run writes, after the pane has it: the broker's
    // publication, and the live page.
    void setLineListener(LineListener lineWritten) { lineWritten_ = std::move(lineWritten); }
    void setLineObserver(LineListener observer) { lineObserver_ = std::move(observer); }

private:
    ProtocolPane& pane_;
    ProtocolBackup& backup_;
    LineListener lineWritten_;
    LineListener lineObserver_;
};
