#pragma once

#include "office/BuiltInAutomation.h"
#include "office/ServerInModule.h"
#include "office/excel/ExcelModule.h"
#include "office/word/WordBasicServer.h"
#include "platform/ApplicationLocation.h"
#include "platform/FeatureModule.h"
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
    SystemPlatform() {
        registerWordBasic(automation_, shell_, location_, &ShowDesktopWarning);
        excel_.registerWith(automation_, QString::fromLatin1(ExcelModule::programmaticId));
    }
    SystemPlatform(const SystemPlatform&) = delete;
    SystemPlatform& operator=(const SystemPlatform&) = delete;

    Platform platform() {
        return Platform{tickCounter_, wallClock_, location_,    shell_,
                        help_,        registry_,  serialPorts_, automation_};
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
    // The built-in automation servers; each is registered in the constructor.
    BuiltInAutomation automation_;
    // The spreadsheet server, loaded from its module at the first export.
    FeatureModule excelModule_{QString::fromLatin1(ExcelModule::name), location_.executablePath()};
    ServerInModule excel_{[this](QString& why) { return loadExcel(why); }};

    std::unique_ptr<AutomationServer> loadExcel(QString& why) {
        const auto make = excelModule_.function<ExcelModule::Factory>(ExcelModule::factory);
        if (make == nullptr) {
            why = excelModule_.errorString();
            return nullptr;
        }
        const QString documents = location_.documentsFolder();
        const std::function<void(const QString&)> report = &ShowDesktopWarning;
        return std::unique_ptr<AutomationServer>(make(&shell_, &documents, &report));
    }
};
