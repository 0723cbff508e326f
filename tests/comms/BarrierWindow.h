#pragma once

#include "app/TFormMain.h"
#include "settings/Settings.h"
#include "support/FakePlatform.h"

#include <QStringList>
#include <cstdint>
#include <memory>
#include <ostream>

class DeadTimeLock;
class TickCounter;

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// The real main window on the fake platform, with a light barrier on a fake port.
// The settings are stored in the fake registry before start(), so the window's own
// start-up reads them and opens the port, as it does for the user.
class BarrierWindow {
public:
    static constexpr std::uint8_t barrierPort = 3;

    // The stored settings: the barrier on COM3 with the given trigger (as stored, any
    // number), split limit and dead time, everything else as designed.
    static Settings barrierSettings(std::int32_t algorithm, std::int32_t splitLimit,
                                    std::uint32_t deadTimeMs, std::uint8_t port = barrierPort);

    // Stores the settings and makes the barrier port present; whatever the test
    // changes on `fake` afterwards applies to the start-up.
    explicit BarrierWindow(const Settings& stored);
    BarrierWindow(const BarrierWindow&) = delete;
    BarrierWindow& operator=(const BarrierWindow&) = delete;

    // Builds, shows and activates the window; `ticks` replaces the fake counter.
    void start(TickCounter* ticks = nullptr);

    QString keyPath() const;
    FakeSerialLine& line() { return fake.serialPorts.line(barrierPort); }
    QStringList protocolLines() const;
    bool isAutoMode() const;
    DeadTimeLock& lock() { return window->deadTimeLock(); }
    // The dead time has passed: what the lock's one-shot timer does then.
    void lockExpires();

    FakePlatform fake;
    std::unique_ptr<TFormMain> window;
};
