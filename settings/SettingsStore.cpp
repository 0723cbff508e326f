#include "settings/SettingsStore.h"

#include "platform/Registry.h"
#include "settings/StampTime.h"

#include <algorithm>

namespace {

std::int32_t asSigned(std::uint32_t value) {
    return static_cast<std::int32_t>(value);
}
std::uint32_t asDword(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

// A window cannot be placed or sized beyond Qt's QWIDGETSIZE_MAX; bounding the
// stored numbers to it also keeps the rectangle's own arithmetic from overflowing.
constexpr int largestWindowExtent = (1 << 24) - 1;

int windowCoordinate(std::uint32_t stored) {
    return std::clamp(asSigned(stored), -largestWindowExtent, largestWindowExtent);
}

int windowExtent(std::uint32_t stored, int minimum) {
    return std::clamp(asSigned(stored), minimum, largestWindowExtent);
}

void readAll(const RegistryKey& key, Settings& settings) {
    settings.Port = static_cast<std::uint8_t>(key.readDword(u"Port") & 0xFFu);
    settings.TriggerAlgorithm = static_cast<DsrTrigger>(asSigned(key.readDword(u"Alg")));
    settings.SplitLimit = asSigned(key.readDword(u"Splits"));
    settings.window.moveLeft(windowCoordinate(key.readDword(u"Left")));
    settings.window.moveTop(windowCoordinate(key.readDword(u"Top")));
    settings.window.setWidth(windowExtent(key.readDword(u"Width"), Settings::minimumWidth));
    settings.window.setHeight(windowExtent(key.readDword(u"Height"), Settings::minimumHeight));
    settings.SoundEnabled = key.readDword(u"Sound") != 0;
    settings.WindowColor = key.readDword(u"C1");
    settings.DigitColor = key.readDword(u"C2");
    settings.DimDigitColor = key.readDword(u"C3");
    settings.Acc = asSigned(key.readDword(u"Acc"));
    settings.deadTimeMs = key.readDword(u"WaitStart");
    settings.stampTimeSet = key.readDouble(StampTimeValueName) != 0.0;
}

} // namespace

QString SettingsKeyPath(const QString& executableBaseName) {
    return QStringLiteral("\\Software\\") + executableBaseName;
}

void LoadSettings(Registry& registry, const QString& keyPath, Settings& settings) {
    const auto key = registry.openKey(keyPath, RegistryOpenMode::ExistingOnly);
    if (!key)
        return;
    try {
        readAll(*key, settings);
    } catch (const ERegistryError&) {
        // A value that cannot be read ends the reading; what was read stays in force.
    }
}

void SaveSettings(Registry& registry, const QString& keyPath, const Settings& settings) {
    const auto key = registry.openKey(keyPath, RegistryOpenMode::CreateIfMissing);
    if (!key)
        return;
    key->writeDword(u"Left", asDword(settings.window.left()));
    key->writeDword(u"Top", asDword(settings.window.top()));
    key->writeDword(u"Width", asDword(settings.window.width()));
    key->writeDword(u"Height", asDword(settings.window.height()));
    key->writeDword(u"Sound", settings.SoundEnabled ? 1u : 0u);
    key->writeDword(u"Port", settings.Port);
    key->writeDword(u"Alg", asDword(static_cast<std::int32_t>(settings.TriggerAlgorithm)));
    key->writeDword(u"Splits", asDword(settings.SplitLimit));
    key->writeDword(u"C1", settings.WindowColor);
    key->writeDword(u"C2", settings.DigitColor);
    key->writeDword(u"C3", settings.DimDigitColor);
    key->writeDword(u"Acc", asDword(settings.Acc));
    key->writeDword(u"WaitStart", settings.deadTimeMs);
}
