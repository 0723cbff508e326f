// The spreadsheet server as a module of its own: its .xlsx writer and that writer's
// libraries are loaded at the first Excel export, not at the program's start.
#include "office/excel/ExcelModule.h"

#include "office/excel/ExcelApplicationServer.h"

namespace {

AutomationServer* CreateServer(Shell* shell, const QString* documentsFolder,
                               const std::function<void(const QString&)>* reportFailure) {
    return new ExcelApplicationServer(*shell, *documentsFolder, *reportFailure);
}

} // namespace

KRONALT_MODULE_FACTORY(ExcelModule, CreateServer)
