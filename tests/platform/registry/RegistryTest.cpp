/*
 * Checks the registry layer from the bottom up: typed reads from a list of values, the splitting
 * of key paths, and a fake registry whose refusals are switched on by plain fields. The list tests
 * open no key. The fake's tests write through an open key and then look at both that key and the
 * store, because a refused write must show in neither. The switches stay set until a test changes
 * them, so the order of statements matters.
 */
#include "platform/registry/RegistryValues.h"
#include "support/FakeRegistry.h"

#include <gtest/gtest.h>

namespace {

struct TypedReadCase {
    const char* description;
    RegistryValue value;
    // An empty optional means that this typed read must throw.
    std::optional<std::uint32_t> dword;
    std::optional<double> binaryDouble;
};

TEST(RegistryValues, ReadsOnlyTheRightTypeAndLength) {
    // Type and length must both fit. The REG_QWORD row has the eight bytes of a double under the
    // wrong type, and the 4-byte REG_BINARY row has the length of a DWORD under the wrong type.
    const TypedReadCase cases[] = {
        {"REG_DWORD", RegistryValue::dword("V", 0xDEADBEEF), 0xDEADBEEF, std::nullopt},
        {"8-byte REG_BINARY", RegistryValue::binaryDouble("V", -2.5), std::nullopt, -2.5},
        {"4-byte REG_BINARY",
         {"V", RegistryType::Binary, QByteArray(4, '\0')},
         std::nullopt,
         std::nullopt},
        {"9-byte REG_BINARY",
         {"V", RegistryType::Binary, QByteArray(9, '\0')},
         std::nullopt,
         std::nullopt},
        {"REG_SZ", RegistryValue::string("V", "2"), std::nullopt, std::nullopt},
        {"3-byte REG_DWORD",
         {"V", RegistryType::Dword, QByteArray(3, '\1')},
         std::nullopt,
         std::nullopt},
        {"REG_QWORD", {"V", RegistryType{11}, QByteArray(8, '\0')}, std::nullopt, std::nullopt},
    };
    for (const auto& [description, value, dword, binaryDouble] : cases) {
        SCOPED_TRACE(description);
        RegistryValues values;
        values.set(value);
        // Stored as "V" but read as "v": the lookup ignores case.
        if (dword)
            EXPECT_EQ(values.readDword(u"v"), *dword);
        else
            EXPECT_THROW(values.readDword(u"V"), ERegistryError);
        if (binaryDouble)
            EXPECT_EQ(values.readDouble(u"v"), *binaryDouble);
        else
            EXPECT_THROW(values.readDouble(u"V"), ERegistryError);
    }
    EXPECT_THROW(RegistryValues().readDword(u"V"), ERegistryError);
    EXPECT_THROW(RegistryValues().readDouble(u"V"), ERegistryError);
}

TEST(RegistryValues, OverwritingKeepsThePlaceAndTheStoredName) {
    RegistryValues values;
    values.set(RegistryValue::dword("Port", 1));
    values.set(RegistryValue::dword("Alg", 2));
    // "PORT" matches "Port", so this replaces the first entry, its type included, and adds no
    // third one.
    values.set(RegistryValue::binaryDouble("PORT", 1.0));
    ASSERT_EQ(values.all().size(), 2u);
    EXPECT_EQ(values.all()[0], RegistryValue::binaryDouble("Port", 1.0));
}

TEST(RegistryKeyPath, AcceptsOnlyPlainKeyNames) {
    EXPECT_EQ(Registry::splitKeyPath("\\Software\\Kronalt"), QStringList({"Software", "Kronalt"}));
    EXPECT_EQ(Registry::splitKeyPath("Software\\Kronalt"), QStringList({"Software", "Kronalt"}));
    // Dots within a name are allowed; a name that is just "." or ".." is not.
    EXPECT_EQ(Registry::splitKeyPath("\\Software\\Krön alt..v2"),
              QStringList({"Software", "Krön alt..v2"}));
    for (const QString& path :
         {QString(), QStringLiteral("\\"), QStringLiteral("\\Software\\.."),
          QStringLiteral("\\Software\\..\\..\\etc"), QStringLiteral("\\Software\\."),
          QStringLiteral("\\Software\\a/b"), QStringLiteral("\\Software\\/etc"),
          QStringLiteral("\\Software\\\\Kronalt"), QStringLiteral("\\Software\\Kronalt\\"),
          QStringLiteral("\\Software\\Kron\nalt"), QStringLiteral("\\Software\\Kron") + QChar(0)}) {
        EXPECT_EQ(Registry::splitKeyPath(path), std::nullopt) << path.toStdString();
    }
}

TEST(FakeRegistry, RefusedWriteLeavesStoreAndOpenKeyUnchanged) {
    FakeRegistry registry;
    registry.setValue("\\Software\\Kronalt", RegistryValue::dword("Port", 1));
    const auto key = registry.openKey("\\Software\\Kronalt", RegistryOpenMode::ExistingOnly);
    ASSERT_TRUE(key);

    // Refusal by name: the write of Alg below still goes through while Port is refused.
    registry.refuseWritesOf = "Port";
    EXPECT_THROW(key->writeDword(u"Port", 5), ERegistryError);
    EXPECT_EQ(key->readDword(u"Port"), 1u);
    key->writeDword(u"Alg", 2);

    registry.refuseWrites = true;
    EXPECT_THROW(key->writeDouble(u"StampTime", 1.0), ERegistryError);
    // The refused value must not linger in the open key, so reading it fails as for a value never
    // stored.
    EXPECT_THROW(key->readDouble(u"StampTime"), ERegistryError);
    EXPECT_EQ(registry.valueNames("\\Software\\Kronalt"), QStringList({"Port", "Alg"}));
}

TEST(FakeRegistry, CreatesKeysOnlyWhenAskedAndAllowed) {
    FakeRegistry registry;
    EXPECT_FALSE(registry.openKey("\\Software\\Kronalt", RegistryOpenMode::ExistingOnly));
    registry.refuseCreate = true;
    EXPECT_FALSE(registry.openKey("\\Software\\Kronalt", RegistryOpenMode::CreateIfMissing));
    EXPECT_FALSE(registry.hasKey("\\Software\\Kronalt"));
    registry.refuseCreate = false;
    EXPECT_TRUE(registry.openKey("\\Software\\Kronalt", RegistryOpenMode::CreateIfMissing));
    // The leading backslash is optional here too: both spellings reach the same key.
    EXPECT_TRUE(registry.hasKey("Software\\Kronalt"));
    EXPECT_FALSE(registry.openKey("\\Software\\..", RegistryOpenMode::CreateIfMissing));
}

} // namespace
