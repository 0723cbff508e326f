/*
 * Checks where a second window goes next to the main one. The first test feeds plain rectangles to
 * PlaceBesideMainWindow and compares the returned rectangle, or its absence, with a table. The
 * second shows a real widget and checks that PlaceBeside takes the window frame into account.
 */
#include "controls/PlaceBeside.h"

#include "controls/WindowFrame.h"

#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(PlaceBesideMainWindow, BesideTheMainWindowWhenTheScreenHasRoom) {
    const QRect mainWindow(0, 0, 800, 418);
    const QSize list(720, 480);
    // The main window's right() is 799, so a 1366 wide screen leaves 1365 - 799 = 566 columns and
    // the preferred 720 is cut to that. At 1280 exactly the minimum 480 is left and still
    // accepted; at 1279 it is 479 and there is no place. With the main window at y 500, the list
    // moves up to 768 - 480 = 288 to stay on the screen.
    const struct {
        QRect screen, mainWindow;
        QSize preferred;
        std::optional<QRect> place;
    } cases[] = {
        {QRect(0, 0, 1920, 1080), mainWindow, list, QRect(800, 0, 720, 480)},
        {QRect(0, 0, 1366, 768), mainWindow, list, QRect(800, 0, 566, 480)},
        {QRect(0, 0, 1280, 1024), mainWindow, list, QRect(800, 0, 480, 480)},
        {QRect(0, 0, 1279, 1024), mainWindow, list, std::nullopt},
        {QRect(0, 0, 1366, 768), mainWindow.translated(0, 500), list, QRect(800, 288, 566, 480)},
        {QRect(0, 24, 1366, 400), mainWindow.translated(0, 24), list, QRect(800, 24, 566, 400)},
        {QRect(0, 0, 1280, 800), mainWindow, QSize(908, 715), QRect(800, 0, 480, 715)},
        {QRect(0, 0, 1280, 600), mainWindow, QSize(908, 715), QRect(800, 0, 480, 600)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceBesideMainWindow(c.mainWindow, c.screen, c.preferred, 480), c.place)
            << c.screen.width() << "x" << c.screen.height() << " at " << c.mainWindow.y();
}

// The widgets' form: client sizes in, the frame's corner and the client size out.
TEST(PlaceBeside, PutsTheFrameBesideTheMainWindowsFrame) {
    QWidget mainWindow;
    const QRect screen = mainWindow.screen()->availableGeometry();
    // Hanging 500 pixels off the left edge leaves room even on a narrow screen: an 800 wide frame
    // on an 800 wide screen keeps 500 columns free.
    mainWindow.move(screen.left() - 500, screen.top());
    mainWindow.resize(ClientSizeForOuter(QSize(800, 418)));
    mainWindow.show();
    const QRect frame = mainWindow.frameGeometry();
    const int room = screen.right() - frame.right();
    ASSERT_GT(room, 200);

    const std::optional<WindowPlace> place =
        PlaceBeside(mainWindow, QSize(900, 680), QSize(150, 100));
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->frameTopLeft, QPoint(frame.right() + 1, frame.top()));
    EXPECT_EQ(OuterSizeForClient(place->clientSize).width(), std::min(room, 908));

    // The minimum is a client width, so asking for the whole room overshoots it by the frame.
    EXPECT_EQ(PlaceBeside(mainWindow, QSize(900, 680), QSize(room, 100)), std::nullopt)
        << "a window that needs more than the room is left to the desktop";
}

} // namespace
