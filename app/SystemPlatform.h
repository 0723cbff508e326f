/*
 * Owns the machine's real services and hands them out together as a Platform. Word's server is
 * registered at construction, while Excel's is only a stand-by entry whose module is loaded on
 * demand through loadExcel.
 */
#pragma once

#include "office/BuiltInAutomation.h"
#include "office/ServerInModule.h"
#include "office/excel/ExcelModule.h"
#include "office/word/WordBasicServer.h"
#include "platform/ApplicationLocation.h"
#include "platform/ModuleLoader.h"
#include "platform/Platform.h"
#include "platform/TickCounter.h"
#include "platform/WallClock.h"
#include "platform/desktop/DesktopShell.h"
#include "platform/desktop/DesktopWarning.h"
#include "platform/desktop/HelpWindowViewer.h"
#include "platform/registry/FileRegistry.h"
#include "platform/serial/PosixSerialPorts.h"

// The real platform of this machine.
class SystemPlatform {
public:
    // All members exist by the time this body runs, so excel_ can be registered although it is
    // declared last.
    SystemPlatform() {
        registerWordBasic(automation_, shell_, location_, &ShowDesktopWarning);
        excel_.registerWith(automation_, QString::fromLatin1(ExcelModule::programmaticId));
    }
    // excel_ holds a lambda with this object's address; a copy's lambda would still call the
    // original.
    SystemPlatform(const SystemPlatform&) = delete;
    SystemPlatform& operator=(const SystemPlatform&) = delete;

    Platform platform() {
        return Platform{tickCounter_, wallClock_,   location_,   shell_,  help_,
                        registry_,    serialPorts_, automation_, modules_};
    }
    // The file that holds a settings key.
    QString keyFile(const QString& keyPath) const { return registry_.fileOfKey(keyPath); }

private:
    SystemTickCounter tickCounter_;
    SystemWallClock wallClock_;
    SystemApplicationLocation location_;
    DesktopShell shell_;
    HelpWindowViewer help_;
    FileRegistry registry_;
    PosixSerialPorts serialPorts_;
    // Must stay below location_: members are initialised in order of declaration, and this one
    // reads the executable's path from it. Standing above excel_, it is also destroyed after it.
    ModuleLoader modules_{location_.executablePath()};
    // The built-in automation servers; each is registered in the constructor.
    BuiltInAutomation automation_;
    // The spreadsheet server, loaded from its module at the first export.
    ServerInModule excel_{[this] { return loadExcel(); }};

    Loaded<std::unique_ptr<AutomationServer>> loadExcel() {
        const QString documents = location_.documentsFolder();
        const std::function<void(const QString&)> report = &ShowDesktopWarning;
        // `documents` and `report` are locals of this call, so the module must copy what it wants
        // to keep of them; shell_ lives as long as this object.
        return modules_.make<ExcelModule>(&shell_, &documents, &report);
    }
};
