/*
 * Maps Settings to named values of the registry key and back. Loading opens an existing key and
 * runs readAll(), where each value is read and assigned on its own, so one bad value costs only
 * itself. Saving builds a single list and hands it to the key in one call. Signed numbers travel
 * as DWORDs with their bits unchanged, through asDword() and asSigned().
 */
#include "settings/SettingsStore.h"

#include "platform/Registry.h"
#include "settings/StampTime.h"

#include <algorithm>

namespace {

// 0xFFFFFFF6 reads as -10, a position that a window reaching past the left edge of the main screen
// can have.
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

// A stored width of 640 becomes the minimum 800, and so does 0xFFFFFFFF, which reads as -1.
int windowExtent(std::uint32_t stored, int minimum) {
    return std::clamp(asSigned(stored), minimum, largestWindowExtent);
}

// Runs one read; a value that is missing or unreadable keeps what the setting held.
template <typename Read> void readOne(Read&& read) {
    // The assignment inside `read` comes after the registry call, so a throw leaves the setting
    // untouched. Other exceptions pass through.
    try {
        read();
    } catch (const ERegistryError&) {
    }
}

// Resolutions the display knows: whole seconds, tenths, hundredths.
std::int32_t knownResolution(std::uint32_t stored) {
    const std::int32_t acc = asSigned(stored);
    return acc >= 0 && acc <= 2 ? acc : 2;
}

void readAll(const RegistryKey& key, Settings& s) {
    // Only the low byte counts: 259 reads as COM3.
    readOne([&] { s.Port = static_cast<std::uint8_t>(key.readDword(u"Port") & 0xFFu); });
    readOne([&] { s.TriggerAlgorithm = static_cast<DsrTrigger>(asSigned(key.readDword(u"Alg"))); });
    readOne([&] { s.SplitLimit = asSigned(key.readDword(u"Splits")); });
    // moveLeft and moveTop shift the rectangle and keep its size; setWidth and setHeight below
    // keep its corner. So a missing one of the four values leaves the others intact.
    readOne([&] { s.window.moveLeft(windowCoordinate(key.readDword(u"Left"))); });
    readOne([&] { s.window.moveTop(windowCoordinate(key.readDword(u"Top"))); });
    readOne(
        [&] { s.window.setWidth(windowExtent(key.readDword(u"Width"), Settings::minimumWidth)); });
    readOne([&] {
        s.window.setHeight(windowExtent(key.readDword(u"Height"), Settings::minimumHeight));
    });
    readOne([&] { s.SoundEnabled = key.readDword(u"Sound") != 0; });
    readOne([&] { s.WindowColor = key.readDword(u"C1"); });
    readOne([&] { s.DigitColor = key.readDword(u"C2"); });
    readOne([&] { s.DimDigitColor = key.readDword(u"C3"); });
    readOne([&] { s.Acc = knownResolution(key.readDword(u"Acc")); });
    readOne([&] { s.deadTimeMs = key.readDword(u"WaitStart"); });
    // Capped at the largest TCP port: 70000 reads as 65535.
    readOne([&] { s.WebPort = std::min<std::uint32_t>(key.readDword(u"WebPort"), 65535); });
    readOne([&] { s.WebAddress = key.readString(u"WebAddress"); });
    // Zero means that no run is open.
    readOne([&] { s.stampTimeSet = key.readDouble(StampTimeValueName) != 0.0; });
    readOne([&] { s.MqttBroker = key.readString(u"MqttBroker"); });
    readOne([&] { s.MqttCaFile = key.readString(u"MqttCaFile"); });
}

} // namespace

QString SettingsKeyPath(const QString& executableBaseName) {
    return QStringLiteral("\\Software\\") + executableBaseName;
}

QString LoadSettings(Registry& registry, const QString& keyPath, Settings& settings) {
    const auto key = registry.openKey(keyPath, RegistryOpenMode::ExistingOnly);
    // Without a key the caller's values stand and there is nothing to report.
    if (!key)
        return {};
    readAll(*key, settings);
    return key->problem();
}

void SaveSettings(Registry& registry, const QString& keyPath, const Settings& settings) {
    const auto key = registry.openKey(keyPath, RegistryOpenMode::CreateIfMissing);
    if (!key)
        return;
    WriteSettings(*key, settings);
}

void WriteSettings(RegistryKey& key, const Settings& settings) {
    // A setting added here needs its line in readAll() under the same name, or it is stored and
    // not read back.
    const NamedValue values[] = {
        {QStringLiteral("Left"), asDword(settings.window.left())},
        {QStringLiteral("Top"), asDword(settings.window.top())},
        {QStringLiteral("Width"), asDword(settings.window.width())},
        {QStringLiteral("Height"), asDword(settings.window.height())},
        {QStringLiteral("Sound"), settings.SoundEnabled ? 1u : 0u},
        {QStringLiteral("Port"), settings.Port},
        {QStringLiteral("Alg"), asDword(static_cast<std::int32_t>(settings.TriggerAlgorithm))},
        {QStringLiteral("Splits"), asDword(settings.SplitLimit)},
        {QStringLiteral("C1"), settings.WindowColor},
        {QStringLiteral("C2"), settings.DigitColor},
        {QStringLiteral("C3"), settings.DimDigitColor},
        {QStringLiteral("Acc"), asDword(settings.Acc)},
        {QStringLiteral("WaitStart"), settings.deadTimeMs},
        {QStringLiteral("WebPort"), settings.WebPort},
        {QStringLiteral("WebAddress"), settings.WebAddress},
    };
    key.writeValues(values);
}
