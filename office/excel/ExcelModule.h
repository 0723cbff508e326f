#pragma once

#include "platform/ModuleInterface.h"

#include <QString>
#include <functional>

class AutomationServer;
class Shell;

// The module that holds the spreadsheet server "Excel.Application" and how to make it.
struct ExcelModule {
    KRONALT_MODULE_INTERFACE(ExcelModule, "kronalt-excel", "de.kronalt.ExcelApplication/1");
    static constexpr auto programmaticId = "Excel.Application";
    using Factory = AutomationServer*(Shell* shell, const QString* documentsFolder,
                                      const std::function<void(const QString&)>* reportFailure);
};
