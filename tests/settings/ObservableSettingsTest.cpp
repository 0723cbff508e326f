/*
 * Drives an ObservableSettings through one real change and a repeat of it, and records each
 * emission of changed as an old/new pair to count and compare afterwards.
 */
#include "settings/ObservableSettings.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(ObservableSettings, TellsAChangeOnceWithOldAndNewAndNothingForTheSameSettings) {
    ObservableSettings settings;
    const Settings& held = settings.current();
    std::vector<std::pair<Settings, Settings>> told;
    QObject::connect(
        &settings, &ObservableSettings::changed,
        [&told](const Settings& old, const Settings& now) { told.emplace_back(old, now); });

    Settings next = settings.current();
    next.deadTimeMs = 500;
    next.WebPort = 8080;
    // The second call passes equal settings, so told must stay at one entry.
    settings.set(next);
    settings.set(next);

    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, Settings{});
    EXPECT_EQ(told[0].second, next);
    EXPECT_EQ(&settings.current(), &held) << "a reference kept by a reader stays valid";
    EXPECT_EQ(held.deadTimeMs, 500u);
}
