/*
 * Runs a SettingsKeyWriter against a fake registry whose writes can be held or refused, and
 * against real files in a read-only folder. The writer stores on a thread of its own, so the tests
 * hand over stamps and settings and then wait with finish, waitUntilIdle or a polled condition
 * before they read the key back. They pin down which values reach the key, in which order, and how
 * a failure is told.
 */
#include "settings/SettingsKeyWriter.h"

#include "platform/registry/FileRegistry.h"
#include "settings/SettingsStore.h"
#include "settings/StampTime.h"
#include "support/FakeRegistry.h"
#include "support/WithoutPrivileges.h"

#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString keyPath = QStringLiteral("\\Software\\Kronalt");

std::optional<double> storedStamp(FakeRegistry& registry) {
    return ReadStampTime(registry, keyPath);
}

TEST(SettingsKeyWriter, TheNewestValuesOvertakeThoseWaitingAndTheEndWaitsForThem) {
    FakeRegistry registry;
    registry.setValue(keyPath, RegistryValue::binaryDouble(QStringLiteral("StampTime"), 7.0));
    SettingsKeyWriter writer(registry, keyPath);
    EXPECT_EQ(writer.stampTime(), 7.0) << "the stored stamp until one is handed over";

    registry.holdWrites();
    writer.writeStampTime(1.0);
    // The 1.0 must already be inside the registry before more is handed over. Otherwise 2.0 could
    // overtake it as well, and the number of stores at the end would differ.
    ASSERT_TRUE(registry.waitForHeldWrite()); // 1.0 is on its way to a slow disk
    writer.writeStampTime(2.0);
    Settings settings;
    settings.Port = 3;
    writer.saveSettings(settings);
    writer.writeStampTime(3.0);
    EXPECT_EQ(writer.stampTime(), 3.0) << "known before it reaches the disk";
    EXPECT_EQ(storedStamp(registry), 7.0);

    registry.releaseWrites();
    // Blocks until the waiting values are stored and returns the failure text, so the reads below
    // need no further wait.
    EXPECT_TRUE(writer.finish().isEmpty());
    EXPECT_EQ(storedStamp(registry), 3.0);
    EXPECT_EQ(registry.values(keyPath).readDword(u"Port"), 3u);
    EXPECT_EQ(registry.stores, 3) << "1.0, then the settings and 3.0; 2.0 was overtaken";
}

TEST(SettingsKeyWriter, AFailedWriteIsToldAndTriedAgainWithTheNewestValues) {
    FakeRegistry registry;
    registry.refuseWrites = true;
    SettingsKeyWriter writer(registry, keyPath, nullptr, std::chrono::milliseconds(1));
    QSignalSpy changes(&writer, &SettingsKeyWriter::failureChanged);
    writer.writeStampTime(5.0);
    // qWaitFor runs the event loop while it polls, so signals queued from the writer's thread can
    // reach this one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !writer.failure().isEmpty(); }));
    EXPECT_EQ(writer.failure(), QStringLiteral("Einstellungen nicht gespeichert: Access denied"));

    // Handed over while writes are still refused, so the next successful attempt has to carry 6.0
    // and not the 5.0 that failed.
    writer.writeStampTime(6.0);
    registry.refuseWrites = false; // the disk takes writes again
    ASSERT_TRUE(QTest::qWaitFor([&] { return writer.failure().isEmpty(); }));
    writer.waitUntilIdle();
    EXPECT_EQ(storedStamp(registry), 6.0);
    // Receivers on this thread hear of the failure and of its end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.size() == 2; }));
    EXPECT_FALSE(changes[0][0].toString().isEmpty());
    EXPECT_TRUE(changes[1][0].toString().isEmpty());
}

TEST(SettingsKeyWriter, WhatTheStampMustFollowIsWaitedForFirst) {
    FakeRegistry registry;
    SettingsKeyWriter writer(registry, keyPath);
    writer.writeStampTime(46372.25);
    writer.waitUntilIdle();
    std::optional<double> stampWhileWaiting;
    // The callback reads the key at the moment it is called; finding the old 46372.25 proves that
    // 0.0 was not stored yet. It captures locals by reference, so they have to outlive the wait
    // below.
    writer.writeStampTime(0.0, [&] { stampWhileWaiting = storedStamp(registry); });
    writer.waitUntilIdle();
    EXPECT_EQ(stampWhileWaiting, 46372.25);
    EXPECT_EQ(storedStamp(registry), 0.0);
}

// A configuration folder the user may not write: every save, the start stamp's too,
// fails with its reason instead of being lost without a word. Root writes anywhere,
// so the writer (and its thread) run without the privileges that allow it.
TEST(SettingsKeyWriter, ASaveIntoAReadOnlyFolderFailsWithItsReason) {
    const struct {
        const char* description;
        bool keyFileThere;
        const char* reason;
    } cases[] = {
        {"key file there", true, "Keine Berechtigung"},
        {"key file missing", false, "kann nicht angelegt werden"},
    };
    for (const auto& [description, keyFileThere, reason] : cases) {
        SCOPED_TRACE(description);
        QTemporaryDir folder;
        FileRegistry registry(folder.path());
        const QString keyFolder = QFileInfo(registry.fileOfKey(keyPath)).path();
        ASSERT_TRUE(QDir().mkpath(keyFolder));
        if (keyFileThere)
            SaveSettings(registry, keyPath, Settings{});
        // The key file has to be written before this, while the folder still takes it.
        // SaveSettings stores no stamp, so no stamp may be found at the end in either case.
        ASSERT_TRUE(QFile::setPermissions(keyFolder, QFile::ReadOwner | QFile::ExeOwner));
        // Declared after folder, so it runs first on every way out: without write permission the
        // temporary folder could not be emptied and removed.
        const auto writable = qScopeGuard([&keyFolder] {
            QFile::setPermissions(keyFolder,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });

        QString failure;
        RunWithoutPrivileges([&] {
            SettingsKeyWriter writer(registry, keyPath);
            writer.writeStampTime(46372.25);
            writer.saveSettings(Settings{});
            failure = writer.finish();
        });
        EXPECT_TRUE(failure.startsWith(QStringLiteral("Einstellungen nicht gespeichert: ")))
            << failure.toStdString();
        EXPECT_TRUE(failure.contains(QString::fromUtf8(reason))) << failure.toStdString();
        EXPECT_EQ(ReadStampTime(registry, keyPath), std::nullopt);
    }
}

} // namespace
