/*
 * Finds room for a second window right of the main one, calculating with outer frames and
 * returning a client size.
 */
#include "controls/PlaceBeside.h"

#include "controls/WindowFrame.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

std::optional<QRect> PlaceBesideMainWindow(const QRect& mainWindow, const QRect& screen,
                                           QSize preferred, int narrowestWidth) {
    // QRect::right() is the last column inside: 1919 - 1499 leaves 420 free columns, starting at
    // 1500.
    const int room = screen.right() - mainWindow.right();
    if (room < narrowestWidth)
        return std::nullopt;
    // The window moves up to fit, but not past the screen's top; a taller one is cut below.
    const int top = std::max(screen.top(),
                             std::min(mainWindow.top(), screen.bottom() + 1 - preferred.height()));
    return QRect(mainWindow.right() + 1, top, std::min(room, preferred.width()),
                 std::min(screen.bottom() + 1 - top, preferred.height()));
}

std::optional<WindowPlace> PlaceBeside(const QWidget& mainWindow, QSize wanted, QSize least) {
    const QScreen* screen = mainWindow.screen();
    if (screen == nullptr)
        return std::nullopt;
    const std::optional<QRect> outer =
        PlaceBesideMainWindow(mainWindow.frameGeometry(), screen->availableGeometry(),
                              OuterSizeForClient(wanted), OuterSizeForClient(least).width());
    if (!outer)
        return std::nullopt;
    return WindowPlace{outer->topLeft(), ClientSizeForOuter(outer->size())};
}
