/*
 * Runs the real main window on a fake platform, so tests can drive the barrier without hardware.
 * The constructor stores the settings and adds the barrier port; start() then builds the window
 * from them, so failures and registry values must be set up in between. The mode and protocol
 * queries dereference the window and need start() first.
 */
#include "comms/BarrierWindow.h"

#include "comms/DeadTimeLock.h"
#include "comms/LightBarrier.h"
#include "protocol/ProtocolPane.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <gtest/gtest.h>

Settings BarrierWindow::barrierSettings(std::int32_t algorithm, std::int32_t splitLimit,
                                        std::uint32_t deadTimeMs, std::uint8_t port) {
    Settings settings;
    settings.Port = port;
    settings.TriggerAlgorithm = static_cast<DsrTrigger>(algorithm);
    settings.SplitLimit = splitLimit;
    settings.deadTimeMs = deadTimeMs;
    return settings;
}

BarrierWindow::BarrierWindow(const Settings& stored) {
    SaveSettings(fake.registry, keyPath(), stored);
    fake.serialPorts.addPort(barrierPort);
}

void BarrierWindow::start(TickCounter* ticks) {
    TickCounter& tickCounter = ticks != nullptr ? *ticks : static_cast<TickCounter&>(fake.ticks);
    const Platform platform{tickCounter,      fake.wallClock,  fake.location,
                            fake.shell,       fake.help,       fake.registry,
                            fake.serialPorts, fake.automation, fake.modules};
    window = std::make_unique<TFormMain>(platform);
    window->show();
    // Window shortcuts such as Alt+H reach only the active window.
    QApplication::setActiveWindow(window.get());
}

QString BarrierWindow::keyPath() const {
    return SettingsKeyPath(fake.location.baseName());
}

QStringList BarrierWindow::protocolLines() const {
    return window->protocol().lines();
}

bool BarrierWindow::isAutoMode() const {
    return window->lightBarrier().isAutoMode();
}

void BarrierWindow::lockExpires() {
    ASSERT_TRUE(lock().isLocked()) << "no lock to expire";
    // Calling the timer's handler directly ends the dead time without waiting for it.
    lock().TimerGesperrtTimer();
}
