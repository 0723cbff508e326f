/*
 * Checks LoadSettings and SaveSettings from both sides: keys built value by value are read into
 * Settings, and Settings are saved to a fake registry and to a real key file. completeKey pairs
 * each stored value with the change it makes, so expected results come from applying those changes
 * to designValues. The load cases then alter, remove or clear values of that key. The key file
 * tests also look at the text itself, because lines that SaveSettings does not write have to
 * survive a save.
 */
#include "settings/SettingsStore.h"

#include "platform/registry/FileRegistry.h"
#include "settings/StampTime.h"
#include "support/FakeRegistry.h"
#include "support/IndependentReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds this function by the type of its argument, so it stands outside the unnamed
// namespace; it makes a failed comparison of Settings readable.
void PrintTo(const Settings& s, std::ostream* out) {
    *out << "{Port " << int{s.Port} << ", Alg " << static_cast<int>(s.TriggerAlgorithm)
         << ", Splits " << s.SplitLimit << ", window " << s.window.x() << ',' << s.window.y() << ' '
         << s.window.width() << 'x' << s.window.height() << ", Sound " << s.SoundEnabled << ", C1 "
         << s.WindowColor << ", C2 " << s.DigitColor << ", C3 " << s.DimDigitColor << ", Acc "
         << s.Acc << ", WaitStart " << s.deadTimeMs << ", WebPort " << s.WebPort << ", WebAddress "
         << s.WebAddress.toStdString() << ", stamp " << s.stampTimeSet << '}';
}

namespace {

const QString keyPath = QStringLiteral("\\Software\\Kronalt");

// The order counts, because expectRoundTrip compares this list element by element with the names
// in the key. StampTime is not in it: SaveSettings does not write the stamp, and expectRoundTrip
// appends the name once WriteStampTime has stored one.
const QStringList savedNames = {"Left", "Top", "Width",     "Height",  "Sound",
                                "Port", "Alg", "Splits",    "C1",      "C2",
                                "C3",   "Acc", "WaitStart", "WebPort", "WebAddress"};

// The values are written out, so a changed default in Settings fails the "no key" case, where
// nothing is read over them. WebAddress and the two broker texts are not set here and keep what
// Settings starts with.
Settings designValues() {
    Settings settings;
    settings.Port = 0;
    settings.TriggerAlgorithm = DsrTrigger::OnDsrOn;
    settings.SplitLimit = 0;
    settings.window = QRect(0, 0, 800, 418);
    settings.SoundEnabled = true;
    settings.WindowColor = 0x000000;
    settings.DigitColor = 0x00FFFF;
    settings.DimDigitColor = 0x404040;
    settings.Acc = 2;
    settings.deadTimeMs = 0;
    settings.WebPort = 0;
    settings.stampTimeSet = false;
    return settings;
}

// A key as a regular end of the program and a START leave it, with every value off its
// design value, in reading order, each with what it changes.
struct StoredSetting {
    RegistryValue value;
    std::function<void(Settings&)> apply;
};

// The position of a value matters, since readUpTo counts from the front. StampTime must stay last,
// at index 15: readUpTo(15) then means everything but the stamp and readUpTo(16) the whole key. A
// value added here changes both numbers.
std::vector<StoredSetting> completeKey() {
    using V = RegistryValue;
    // Left is a signed number in a DWORD: 0xFFFFFF38 is 2^32 - 200 and reads as -200. The position
    // is applied with moveLeft and moveTop because setLeft and setTop would change the size too.
    return {
        {V::dword("Port", 3), [](Settings& s) { s.Port = 3; }},
        {V::dword("Alg", 2), [](Settings& s) { s.TriggerAlgorithm = DsrTrigger::SplitOnDsrOn; }},
        {V::dword("Splits", 5), [](Settings& s) { s.SplitLimit = 5; }},
        {V::dword("Left", 0xFFFFFF38), [](Settings& s) { s.window.moveLeft(-200); }},
        {V::dword("Top", 80), [](Settings& s) { s.window.moveTop(80); }},
        {V::dword("Width", 1024), [](Settings& s) { s.window.setWidth(1024); }},
        {V::dword("Height", 600), [](Settings& s) { s.window.setHeight(600); }},
        {V::dword("Sound", 0), [](Settings& s) { s.SoundEnabled = false; }},
        {V::dword("C1", 0x0000FF), [](Settings& s) { s.WindowColor = 0x0000FF; }},
        {V::dword("C2", 0xFFFFFF), [](Settings& s) { s.DigitColor = 0xFFFFFF; }},
        {V::dword("C3", 0x808080), [](Settings& s) { s.DimDigitColor = 0x808080; }},
        {V::dword("Acc", 1), [](Settings& s) { s.Acc = 1; }},
        {V::dword("WaitStart", 2500), [](Settings& s) { s.deadTimeMs = 2500; }},
        {V::dword("WebPort", 8080), [](Settings& s) { s.WebPort = 8080; }},
        {V::string("WebAddress", "192.168.178.20"),
         [](Settings& s) { s.WebAddress = QStringLiteral("192.168.178.20"); }},
        {V::binaryDouble("StampTime", 46372.5), [](Settings& s) { s.stampTimeSet = true; }},
    };
}

// The design values with the first `count` values of the complete key read over them.
Settings readUpTo(std::size_t count) {
    Settings settings = designValues();
    const auto key = completeKey();
    // The loop does not check count against the length of the key, so 16 is the most a caller may
    // pass.
    for (std::size_t i = 0; i < count; ++i)
        key[i].apply(settings);
    return settings;
}

// The complete key read, but for the one value that keeps its design value.
Settings readAllBut(const char* name) {
    Settings settings = designValues();
    for (const StoredSetting& setting : completeKey()) {
        // A name that is not in the key matches nothing, and the result is then the same as
        // readUpTo(16).
        if (setting.value.name != QLatin1String(name))
            setting.apply(settings);
    }
    return settings;
}

struct LoadCase {
    const char* description;
    // Turns the complete key into the stored one; none means no key at all.
    std::function<void(std::vector<RegistryValue>&)> edit;
    Settings expected;
};

// Overwrites the value in place, its type included, and keeps its position. A name that is not
// stored adds nothing.
void replace(std::vector<RegistryValue>& values, RegistryValue value) {
    for (RegistryValue& stored : values) {
        if (stored.name == value.name)
            stored = value;
    }
}

void removeValue(std::vector<RegistryValue>& values, const QString& name) {
    std::erase_if(values, [&](const RegistryValue& value) { return value.name == name; });
}

TEST(LoadSettings, AMissingOrUnreadableValueKeepsItsDesignValueAndStopsNothing) {
    using V = RegistryValue;
    const auto withPort = [] {
        Settings settings = readUpTo(16);
        // 258 is 0x102 and only its low byte reaches Port, which leaves 2. The number is cut down,
        // not refused.
        settings.Port = 2;
        return settings;
    };
    const auto withMinimumSize = [] {
        Settings settings = readUpTo(16);
        // Width and height are raised to the smallest size, while the stored position of -200, 80
        // stays.
        settings.window.setSize({800, 418});
        return settings;
    };
    const auto withSoundOn = [] {
        Settings settings = readUpTo(16);
        // The complete key holds 0 for Sound, so the flag must be set here: 7 counts as on just as
        // 1 would.
        settings.SoundEnabled = true;
        return settings;
    };
    // A value of the wrong type, or an Acc outside 0 to 2, leaves the design value, so these cases
    // expect the same as a missing value. Port, Sound and the window size are converted instead
    // and have expectations of their own. For the stamp only stampTimeSet is compared: -0.0 equals
    // 0.0 as a number, so it too counts as no stamp although its sign bit is set.
    const LoadCase cases[] = {
        {"no key", nullptr, designValues()},
        {"empty key", [](auto& values) { values.clear(); }, designValues()},
        {"complete key", [](auto&) {}, readUpTo(16)},
        {"Splits missing", [](auto& values) { removeValue(values, "Splits"); },
         readAllBut("Splits")},
        {"Acc as REG_SZ", [](auto& values) { replace(values, V::string("Acc", "1")); },
         readAllBut("Acc")},
        {"Acc -1", [](auto& values) { replace(values, V::dword("Acc", 0xFFFFFFFF)); },
         readAllBut("Acc")},
        {"Acc 3", [](auto& values) { replace(values, V::dword("Acc", 3)); }, readAllBut("Acc")},
        {"WebAddress missing, as an older build wrote the key",
         [](auto& values) { removeValue(values, "WebAddress"); }, readAllBut("WebAddress")},
        {"WebAddress as REG_DWORD",
         [](auto& values) { replace(values, V::dword("WebAddress", 1)); },
         readAllBut("WebAddress")},
        {"only StampTime",
         [](auto& values) { std::erase_if(values, [](auto& v) { return v.name != "StampTime"; }); },
         [] {
             Settings settings = designValues();
             settings.stampTimeSet = true;
             return settings;
         }()},
        {"Port 258", [](auto& values) { replace(values, V::dword("Port", 258)); }, withPort()},
        {"Sound 7", [](auto& values) { replace(values, V::dword("Sound", 7)); }, withSoundOn()},
        {"size below the minimum",
         [](auto& values) {
             replace(values, V::dword("Width", 640));
             // Read as a signed number this is -1, so it falls below the minimum of 418 and is not
             // taken for a huge height.
             replace(values, V::dword("Height", 0xFFFFFFFF));
         },
         withMinimumSize()},
        {"StampTime 0.0", [](auto& values) { replace(values, V::binaryDouble("StampTime", 0.0)); },
         readUpTo(15)},
        {"StampTime -0.0",
         [](auto& values) { replace(values, V::binaryDouble("StampTime", -0.0)); }, readUpTo(15)},
        {"StampTime missing", [](auto& values) { removeValue(values, "StampTime"); }, readUpTo(15)},
        {"StampTime of 4 bytes",
         [](auto& values) {
             // A double needs eight bytes, so these four cannot be a stamp and stampTimeSet stays
             // false.
             replace(values, {"StampTime", RegistryType::Binary, "\1\2\3\4"});
         },
         readUpTo(15)},
        {"StampTime as REG_DWORD", [](auto& values) { replace(values, V::dword("StampTime", 1)); },
         readUpTo(15)},
    };
    for (const auto& [description, edit, expected] : cases) {
        SCOPED_TRACE(description);
        FakeRegistry registry;
        if (edit) {
            std::vector<RegistryValue> values;
            for (const StoredSetting& setting : completeKey())
                values.push_back(setting.value);
            edit(values);
            // The key is created on its own because the "empty key" case has no value to set;
            // without this line it would be the same as "no key".
            registry.openKey(keyPath, RegistryOpenMode::CreateIfMissing);
            for (const RegistryValue& value : values)
                registry.setValue(keyPath, value);
        }
        Settings settings;
        LoadSettings(registry, keyPath, settings);
        EXPECT_EQ(settings, expected);
        // Loading must not create a key: afterwards it exists only where the case made one.
        EXPECT_EQ(registry.hasKey(keyPath), edit != nullptr);
    }
}

TEST(LoadSettings, AnUnreadableLineOfTheKeyFileIsSkippedAndTheFileStaysAsItIs) {
    QTemporaryDir folder;
    FileRegistry registry(folder.path());
    const QString file = registry.fileOfKey(keyPath);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // xyz is not a hexadecimal number, so Port keeps its design value of 0, while Acc on the line
    // after it is still read.
    broken.write("Windows Registry Editor Version 5.00\r\n\r\n"
                 "[HKEY_CURRENT_USER\\Software\\Kronalt]\r\n\"Port\"=dword:xyz\r\n"
                 "\"Acc\"=dword:1\r\n");
    broken.close();
    // Taken after close, when everything is on disk. Time and size together show whether loading
    // wrote the file again.
    const QDateTime written = QFileInfo(file).lastModified();
    const qint64 size = QFileInfo(file).size();

    Settings settings;
    LoadSettings(registry, keyPath, settings);
    Settings expected = designValues();
    expected.Acc = 1;
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(QFileInfo(file).lastModified(), written);
    EXPECT_EQ(QFileInfo(file).size(), size);
}

Settings everyValueChanged() {
    // Each field set here differs from its design value, so one that is lost on the way shows up
    // in the comparison.
    Settings settings;
    settings.Port = 255;
    settings.TriggerAlgorithm = DsrTrigger::OnDsrOff;
    settings.SplitLimit = 9999;
    // Negative coordinates have to survive the way through unsigned DWORDs.
    settings.window = QRect(-1920, -5, 1280, 1024);
    settings.SoundEnabled = false;
    // The top byte is set as well, so all 32 bits of a colour must come back.
    settings.WindowColor = 0xFF00000F;
    settings.DigitColor = 0x0000FF;
    settings.DimDigitColor = 0x123456;
    settings.Acc = 0;
    settings.deadTimeMs = 600000;
    settings.WebPort = 8080;
    settings.WebAddress = QStringLiteral("192.168.178.20");
    return settings;
}

// The names are passed as a function because they are read anew after each save, and because the
// fake and the key file list them in different ways.
void expectRoundTrip(Registry& registry, const std::function<QStringList()>& storedNames) {
    const Settings saved = everyValueChanged();
    SaveSettings(registry, keyPath, saved);
    EXPECT_EQ(storedNames(), savedNames);

    Settings loaded;
    LoadSettings(registry, keyPath, loaded);
    EXPECT_EQ(loaded, saved);

    // Saving leaves the stamp of an open run alone.
    ASSERT_TRUE(WriteStampTime(registry, keyPath, 46372.25));
    SaveSettings(registry, keyPath, designValues());
    EXPECT_EQ(storedNames(), savedNames + QStringList{"StampTime"});
    // loaded still holds the values of the first round, so one that this load fails to overwrite
    // would be noticed.
    LoadSettings(registry, keyPath, loaded);
    Settings expected = designValues();
    expected.stampTimeSet = true;
    EXPECT_EQ(loaded, expected);
}

TEST(SaveSettings, EveryValueComesBackThroughTheFake) {
    FakeRegistry registry;
    expectRoundTrip(registry, [&] { return registry.valueNames(keyPath); });
}

TEST(SaveSettings, EveryValueComesBackThroughTheKeyFile) {
    QTemporaryDir folder;
    FileRegistry registry(folder.path());
    const auto storedNames = [&] {
        QFile file(registry.fileOfKey(keyPath));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList names;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // Only value lines start with a quote; the header, the key in brackets and blank lines
            // do not. In "Port"=dword:... the closing quote is at index 5, so four characters from
            // index 1 are the name.
            if (line.startsWith('"'))
                names.append(QString::fromUtf8(line.mid(1, line.indexOf('"', 1) - 1)));
        }
        return names;
    };
    expectRoundTrip(registry, storedNames);
}

// A key file of a build before the listen address: it reads as every address, and
// saving adds the address as a plain quoted text line after the values it had, which
// any registry import (and the older build's own reader) reads.
TEST(SaveSettings, TheListenAddressJoinsAnOlderKeyFileAsAQuotedTextLine) {
    QTemporaryDir folder;
    FileRegistry registry(folder.path());
    const QString file = registry.fileOfKey(keyPath);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile older(file);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    // 0x1f90 is the 8080 expected below. The stamp is a double with its lowest byte first and must
    // read as 1.5 after the save too.
    older.write("Windows Registry Editor Version 5.00\r\n\r\n"
                "[HKEY_CURRENT_USER\\Software\\Kronalt]\r\n"
                "\"Port\"=dword:00000003\r\n"
                "\"WebPort\"=dword:00001f90\r\n"
                "\"StampTime\"=hex:00,00,00,00,00,00,f8,3f\r\n"
                "\"MqttBroker\"=\"mqtt://rechner/lauf\"\r\n");
    older.close();

    Settings settings;
    LoadSettings(registry, keyPath, settings);
    EXPECT_EQ(settings.Port, 3);
    EXPECT_EQ(settings.WebPort, 8080u);
    EXPECT_TRUE(settings.WebAddress.isEmpty());

    settings.WebAddress = QStringLiteral("127.0.0.1");
    SaveSettings(registry, keyPath, settings);

    // Reads the file without LoadSettings, so a mistake made alike in saving and loading cannot
    // hide. Texts come back with their quotes, DWORDs as decimal numbers.
    const auto values = KeyFileValues(file, QStringLiteral("HKEY_CURRENT_USER\\Software\\Kronalt"));
    EXPECT_EQ(values.value(QStringLiteral("WebAddress")), QStringLiteral("\"127.0.0.1\""));
    EXPECT_EQ(values.value(QStringLiteral("WebPort")), QStringLiteral("8080"));
    EXPECT_EQ(values.value(QStringLiteral("StampTime")), QStringLiteral("1.5"));
    EXPECT_EQ(values.value(QStringLiteral("MqttBroker")),
              QStringLiteral("\"mqtt://rechner/lauf\""));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The older lines stay where they were; the values new to the file follow them.
    const QByteArray text = written.readAll();
    EXPECT_TRUE(text.startsWith("Windows Registry Editor Version 5.00\r\n\r\n"
                                "[HKEY_CURRENT_USER\\Software\\Kronalt]\r\n"
                                "\"Port\"=dword:00000003\r\n"
                                "\"WebPort\"=dword:00001f90\r\n"
                                "\"StampTime\"=hex:00,00,00,00,00,00,f8,3f\r\n"
                                "\"MqttBroker\"=\"mqtt://rechner/lauf\"\r\n"))
        << text.toStdString();
    // New lines follow the order of savedNames. WebPort would come between these two, but it
    // already has its line further up.
    EXPECT_TRUE(text.endsWith("\"WaitStart\"=dword:00000000\r\n"
                              "\"WebAddress\"=\"127.0.0.1\"\r\n"))
        << text.toStdString();

    Settings again;
    LoadSettings(registry, keyPath, again);
    EXPECT_EQ(again, settings);
}

TEST(SaveSettings, IsOneChangeOfTheKeyAndARefusedOneLeavesItAsItWas) {
    FakeRegistry registry;
    for (const StoredSetting& setting : completeKey())
        registry.setValue(keyPath, setting.value);
    const RegistryValues before = registry.values(keyPath);

    // Port is sixth in savedNames, so five values come before it. If SaveSettings stored them one
    // by one, those five would already have changed the key when the refusal comes.
    registry.refuseWritesOf = "Port";
    try {
        SaveSettings(registry, keyPath, designValues());
        FAIL() << "no failure reported";
    } catch (const ERegistryError& failure) {
        EXPECT_NE(std::string(failure.what()).find("Access denied"), std::string::npos)
            << failure.what();
    }
    EXPECT_EQ(registry.values(keyPath), before);
    // The setValue calls above are not counted, and neither is the refused save; only a save that
    // goes through adds one, for all its values together.
    EXPECT_EQ(registry.stores, 0);

    registry.refuseWritesOf.clear();
    SaveSettings(registry, keyPath, designValues());
    EXPECT_EQ(registry.stores, 1);
}

TEST(SaveSettings, KeyThatCannotBeCreatedGetsNothingAndNoReport) {
    FakeRegistry registry;
    registry.refuseCreate = true;
    // Here the save ends quietly, unlike after the refused write in the test above, so the caller
    // learns nothing from SaveSettings itself.
    EXPECT_NO_THROW(SaveSettings(registry, keyPath, designValues()));
    EXPECT_FALSE(registry.hasKey(keyPath));
}

TEST(SettingsKeyPath, FollowsTheExecutableName) {
    EXPECT_EQ(SettingsKeyPath("Kronalt"), QStringLiteral("\\Software\\Kronalt"));
    EXPECT_EQ(SettingsKeyPath("Kronalt-Halle 2"), QStringLiteral("\\Software\\Kronalt-Halle 2"));

    FakeRegistry registry;
    SaveSettings(registry, SettingsKeyPath("Kronalt"), everyValueChanged());
    Settings renamed;
    // A program started under another name looks at another key, so it finds none of the saved
    // values and begins with the design values.
    LoadSettings(registry, SettingsKeyPath("Kronalt2"), renamed);
    EXPECT_EQ(renamed, designValues());
}

} // namespace

// The broker's address and CA file are text values the operator puts into the key
// file; the program reads them and keeps them there, never writing them itself.
TEST(LoadSettings, TheBrokerSettingsAreTextValuesThatSavingKeeps) {
    QTemporaryDir folder;
    FileRegistry registry(folder.path());
    const QString file = registry.fileOfKey(keyPath);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile key(file);
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    // The key file doubles each backslash, and the C++ literal doubles it once more; the path that
    // is read has single ones.
    key.write("Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_CURRENT_USER\\Software\\Kronalt]\r\n"
              "\"MqttBroker\"=\"mqtts://zeit@broker:8883/vereinsrennen\"\r\n"
              "\"MqttCaFile\"=\"C:\\\\Verein\\\\ca.pem\"\r\n");
    key.close();

    Settings settings;
    LoadSettings(registry, keyPath, settings);
    EXPECT_EQ(settings.MqttBroker, QStringLiteral("mqtts://zeit@broker:8883/vereinsrennen"));
    EXPECT_EQ(settings.MqttCaFile, QStringLiteral("C:\\Verein\\ca.pem"));

    // The settings saved here carry no broker texts, yet the stored ones must remain, because
    // SaveSettings does not touch these two names.
    SaveSettings(registry, keyPath, designValues());
    Settings again;
    LoadSettings(registry, keyPath, again);
    EXPECT_EQ(again.MqttBroker, settings.MqttBroker);
    EXPECT_EQ(again.MqttCaFile, settings.MqttCaFile);

    using V = RegistryValue;
    // Text is stored with two bytes per character, so the four bytes m, 0, q, 0 give "mq", while
    // three bytes end in half a character and give no text. The lengths are passed explicitly
    // because QByteArray would otherwise stop at the first zero byte.
    const std::pair<RegistryValue, QString> cases[] = {
        {V::string("MqttBroker", "mqtt://rechner/lauf"), QStringLiteral("mqtt://rechner/lauf")},
        {V::string("MqttBroker", ""), QString()},
        {V::dword("MqttBroker", 1), QString()},
        {{"MqttBroker", RegistryType::String, QByteArray("m\0q\0", 4)}, QStringLiteral("mq")},
        {{"MqttBroker", RegistryType::String, QByteArray("m\0q", 3)}, QString()},
    };
    for (const auto& [value, expected] : cases) {
        // The hex form tells the cases apart even where the data contains zero bytes.
        SCOPED_TRACE(value.data.toHex().toStdString());
        FakeRegistry fake;
        fake.setValue(keyPath, value);
        Settings read;
        LoadSettings(fake, keyPath, read);
        EXPECT_EQ(read.MqttBroker, expected);
    }
}
