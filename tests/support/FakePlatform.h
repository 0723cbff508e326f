#pragma once

#include "platform/ApplicationLocation.h"
#include "platform/HelpViewer.h"
#include "platform/ModuleLoader.h"
#include "platform/Platform.h"
#include "platform/Shell.h"
#include "platform/TickCounter.h"
#include "platform/WallClock.h"
#include "support/FakeRegistry.h"
#include "support/FakeSerialPorts.h"
#include "support/RecordingAutomation.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <vector>

// Read by the serial port's event thread too, hence atomic.
class FakeTickCounter final : public TickCounter {
public:
    std::uint32_t now() const override { return value; }
    void advance(std::uint32_t milliseconds) { value += milliseconds; }
    std::atomic<std::uint32_t> value = 1000;
};

class FakeWallClock final : public WallClock {
public:
    QDateTime now() const override { return value; }
    QDateTime value{QDate(2026, 12, 16), QTime(9, 5, 3)};
};

// The executable "Kronalt" in a temporary folder of its own, with the user's
// documents folder "Documents" inside it.
class FakeApplicationLocation final : public ApplicationLocation {
public:
    FakeApplicationLocation() { QDir(directory.path()).mkdir(QStringLiteral("Documents")); }
    QString executablePath() const override {
        return directory.path() + QStringLiteral("/Kronalt");
    }
    QString documentsFolder() const override {
        return directory.path() + QStringLiteral("/Documents");
    }
    QString userDataHome() const override { return directory.path() + QStringLiteral("/share"); }
    bool isWritableFolder(const QString& /*folder*/) const override { return folderWritable; }
    // Tests run as root, who may write anywhere: a read-only folder is told here.
    bool folderWritable = true;
    QTemporaryDir directory;
};

class RecordingShell final : public Shell {
public:
    bool openUrl(const QUrl& url) override {
        opened.push_back(url);
        return opens;
    }
    std::vector<QUrl> opened;
    // False: the desktop has no application for what it is asked to open.
    bool opens = true;
};

class RecordingHelpViewer final : public HelpViewer {
public:
    void showContents(const QString& helpFile, const PlaceWindow& place) override {
        shown.append(helpFile);
        lastPlace = place;
    }
    QStringList shown;
    // Where the help window of the last call would have opened.
    PlaceWindow lastPlace;
};

// All fakes together; platform() hands them out as the bundle the main window takes.
class FakePlatform {
public:
    FakePlatform() = default;
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    Platform platform() {
        return Platform{ticks,    wallClock,   location,   shell,  help,
                        registry, serialPorts, automation, modules};
    }

    FakeTickCounter ticks;
    FakeWallClock wallClock;
    FakeApplicationLocation location;
    RecordingShell shell;
    RecordingHelpViewer help;
    FakeRegistry registry;
    FakeSerialPorts serialPorts;
    RecordingAutomation automation;
    // The real loader, looking beside the fake executable: a test links the module it
    // wants there.
    ModuleLoader modules{location.executablePath()};
};
