#pragma once

#include "platform/Automation.h"

#include <QString>
#include <QStringList>
#include <memory>

// Automation for tests: every call is written to one log, in the order made, and
// any of them can be made to fail.
//
// Log entries: "create Word.Basic", "attach Excel.Application",
// "Word.Basic.FileOpen(\"/x/Kronalt.doc\")", "Excel.Application.visible = true",
// "Excel.Application.Workbooks()", "Workbooks.add()",
// "Excel.Application.Cells(1, 2) = \"Nr.\"", "release Word.Basic". An object
// returned by a call is named after the member that returned it. Strings are
// quoted as they are, without escaping; integers in decimal, Booleans as
// true/false. A failed call is logged too, then throws.
class RecordingAutomation final : public Automation {
public:
    RecordingAutomation();

    // Servers that create() can start; all by default.
    QStringList available{QStringLiteral("Word.Basic"), QStringLiteral("Excel.Application")};
    // Servers that attach() finds running; none by default.
    QStringList running;

    // Every later call whose log entry starts with `entryPrefix` throws
    // EAutomationError, after being logged.
    void failWhen(const QString& entryPrefix);

    QStringList log() const;
    void clearLog();

    std::shared_ptr<AutomationObject> create(const QString& programmaticId) override;
    std::shared_ptr<AutomationObject> attach(const QString& programmaticId) override;

    struct State;

private:
    std::shared_ptr<State> state_;
};
