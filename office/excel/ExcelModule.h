#pragma once

#include <QString>
#include <functional>

class AutomationServer;
class Shell;

// The module that holds the spreadsheet server "Excel.Application" and how to make it.
namespace ExcelModule {
inline constexpr auto programmaticId = "Excel.Application";
inline constexpr auto name = "kronalt-excel";
inline constexpr auto factory = "KronaltCreateExcelServer";
using Factory = AutomationServer* (*)(Shell*, const QString*,
                                      const std::function<void(const QString&)>*);
} // namespace ExcelModule
