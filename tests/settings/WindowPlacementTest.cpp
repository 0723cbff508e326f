/*
 * Runs PlaceOnScreens over a table of stored window rectangles and screen layouts and compares the
 * rectangle it gives back.
 */
#include "settings/WindowPlacement.h"

#include <gtest/gtest.h>

TEST(PlaceOnScreens, HoldsTheWindowToWhatTheScreensCanShow) {
    const QList<QRect> oneScreen = {QRect(0, 0, 1920, 1080)};
    const QList<QRect> twoScreens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 2560, 1440)};
    const QRect design(0, 0, 800, 418);
    struct PlaceCase {
        const char* description;
        QRect stored;
        QList<QRect> screens;
        QRect placed;
    };
    // A size is held to the largest screen, not to the sum of them: two screens give 2560 x 1440,
    // not 4480 wide. At x = -600 a window 800 wide still shows 200 columns and stays, while at y =
    // -400 only its lowest 18 rows would show, so it moves to the origin.
    const PlaceCase cases[] = {
        {"as stored", QRect(100, 50, 1024, 600), oneScreen, QRect(100, 50, 1024, 600)},
        {"huge", QRect(0, 0, 0x7FFF, 0x7FFF), oneScreen, QRect(0, 0, 1920, 1080)},
        {"huge on two screens", QRect(0, 0, 0x7FFF, 0x7FFF), twoScreens, QRect(0, 0, 2560, 1440)},
        {"off to the right", QRect(5000, 5000, 800, 418), oneScreen, design},
        {"on the second screen", QRect(3000, 100, 800, 418), twoScreens,
         QRect(3000, 100, 800, 418)},
        {"title bar above the screen", QRect(100, -400, 800, 418), oneScreen, design},
        {"partly off the left edge", QRect(-600, 10, 800, 418), oneScreen,
         QRect(-600, 10, 800, 418)},
        {"no screens known", QRect(5000, 5000, 800, 418), {}, QRect(5000, 5000, 800, 418)},
    };
    for (const PlaceCase& c : cases)
        EXPECT_EQ(PlaceOnScreens(c.stored, c.screens), c.placed) << c.description;
}
