#pragma once

#include "office/AutomationServer.h"
#include "platform/Automation.h"

#include <QString>
#include <functional>
#include <memory>

class BuiltInAutomation;
class Shell;

// The spreadsheet server "Excel.Application" of this machine. Its workbooks live in
// memory: "Workbooks"/"add" adds one (Mappe1, Mappe2, …) and makes it the active one,
// the property "Cells"(row, column) writes a cell of its sheet, "cells"/"select",
// "Selection"/"Columns"/"Autofit" size the columns to their longest text. Member names
// are matched without regard to letter case, as automation servers do.
//
// When the last object of a connection is released, every workbook added or changed
// since is written as a new .xlsx file into the documents folder, Mappe1.xlsx,
// Mappe2.xlsx, … whichever is free, and, once the application was made visible, opened
// in the desktop's default application. A visible instance stays running for the rest
// of the program run, so attach() reaches it again; an invisible one ends with its
// last connection, as a spreadsheet program started for automation does.
//
// A workbook that cannot be written goes to `reportFailure`: the release cannot throw,
// and the user must learn that the workbook is not on disk.
class ExcelApplicationServer final : public AutomationServer {
public:
    static constexpr auto programmaticId = "Excel.Application";

    using FailureReport = std::function<void(const QString& message)>;

    ExcelApplicationServer(Shell& shell, QString documentsFolder, FailureReport reportFailure);
    ~ExcelApplicationServer() override;
    ExcelApplicationServer(const ExcelApplicationServer&) = delete;
    ExcelApplicationServer& operator=(const ExcelApplicationServer&) = delete;

    // Starts a new instance, which becomes the running one.
    std::shared_ptr<AutomationObject> create() override;
    // Connects to the running instance; throws EAutomationError when none runs.
    std::shared_ptr<AutomationObject> attach() override;
    // Makes create() and attach() reachable as "Excel.Application".
    void registerWith(BuiltInAutomation& automation);

    class Instance;

private:
    Shell& shell_;
    const QString documentsFolder_;
    const FailureReport reportFailure_;
    std::shared_ptr<Instance> running_;
};
