#pragma once

#include <QMargins>
#include <QSize>

// The frame a usual desktop puts around a window: 4 px borders and a 27 px caption.
// The stored "Width" and "Height" and the design size 800 x 418 are outer sizes, as
// on the original's desktop; the layout's columns (33 + 241 + 109 px high) fill the
// client area inside such a frame.
inline constexpr QMargins UsualWindowFrame(4, 31, 4, 4);

constexpr QSize ClientSizeForOuter(QSize outer) {
    return outer.shrunkBy(UsualWindowFrame);
}
constexpr QSize OuterSizeForClient(QSize client) {
    return client.grownBy(UsualWindowFrame);
}
