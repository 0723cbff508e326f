#pragma once

#include <QList>
#include <QRect>

// The stored window held to what the screens can show: no larger than the largest
// screen (yet never below the window's minimum), and back at the design place and
// size when not enough of its top edge would lie on any screen to grab it.
// screens: the available areas of all screens; none leaves the window as stored.
QRect PlaceOnScreens(const QRect& stored, const QList<QRect>& screens);
