#pragma once

#include "app/TFormMain.h"
#include "app/TimeRunByKeys.h"
#include "features/race/RaceCommands.h"
#include "features/race/RaceFeature.h"
#include "race/RaceFile.h"
#include "support/FakePlatform.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The main window with a race open: one run (or as many as asked for), Nr. 3 Ünal Ayşe
// and Nr. 7 Berg Anna in "Damen", the fake clocks at 17 January 2027, 10:00; runs timed
// by keys.
class TimedRaceWindow : public ::testing::Test {
protected:
    explicit TimedRaceWindow(int runCount = 1) {
        fake.wallClock.value = QDateTime(QDate(2027, 1, 17), QTime(10, 0, 0));
        fake.ticks.value = 1'000'000;
        RaceFile::create(racePath(), Race{.name = QStringLiteral("Kids Cup"),
                                          .date = QDate(2027, 1, 17),
                                          .place = QStringLiteral("Oberjoch"),
                                          .organiser = {},
                                          .runCount = runCount})
            ->replaceStartList({Participant{3,
                                            QStringLiteral("Ünal"),
                                            QStringLiteral("Ayşe"),
                                            {},
                                            QStringLiteral("Damen"),
                                            std::nullopt},
                                Participant{7,
                                            QStringLiteral("Berg"),
                                            QStringLiteral("Anna"),
                                            {},
                                            QStringLiteral("Damen"),
                                            std::nullopt}});
        window = std::make_unique<TFormMain>(fake.platform());
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(window->feature<RaceFeature>()->commands().openRace(racePath()));
    }

    QString racePath() const { return dir.filePath(QStringLiteral("kids-cup.kronalt")); }

    void timeRun(int number, std::uint32_t milliseconds) {
        TimeRunByKeys(*window, fake.ticks, number, milliseconds);
    }

    QTemporaryDir dir;
    FakePlatform fake;
    std::unique_ptr<TFormMain> window;
};
