/*
 * Limits a stored window rectangle to the sizes the screens allow, then keeps its position only if
 * one screen shows enough of its top edge.
 */
#include "settings/WindowPlacement.h"

#include "settings/Settings.h"

#include <algorithm>

namespace {

// How much of the window's top edge must be on a screen for the user to reach it.
constexpr int reachableWidth = 100;
constexpr int reachableHeight = 20;

} // namespace

QRect PlaceOnScreens(const QRect& stored, const QList<QRect>& screens) {
    if (screens.isEmpty())
        return stored;
    // Width and height are maximised separately and may come from different screens: 1920x1080
    // beside 1080x1920 allows a window of 1920x1920.
    int widest = 0;
    int tallest = 0;
    for (const QRect& screen : screens) {
        widest = std::max(widest, screen.width());
        tallest = std::max(tallest, screen.height());
    }
    // The inner std::max keeps each upper bound at or above its lower one, as std::clamp requires;
    // on screens narrower than minimumWidth the width becomes exactly minimumWidth.
    const QRect held(stored.topLeft(),
                     QSize(std::clamp(stored.width(), Settings::minimumWidth,
                                      std::max(widest, Settings::minimumWidth)),
                           std::clamp(stored.height(), Settings::minimumHeight,
                                      std::max(tallest, Settings::minimumHeight))));
    const QRect topEdge(held.topLeft(), QSize(held.width(), reachableHeight));
    const bool reachable = std::ranges::any_of(screens, [&](const QRect& screen) {
        const QRect onScreen = screen.intersected(topEdge);
        return onScreen.width() >= reachableWidth && onScreen.height() >= reachableHeight;
    });
    return reachable ? held : QRect(0, 0, Settings::minimumWidth, Settings::minimumHeight);
}
