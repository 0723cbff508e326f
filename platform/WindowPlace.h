#pragma once

#include <QPoint>
#include <QSize>
#include <functional>
#include <optional>

// Where a window opens: the top left corner of its frame, so that it lines up with
// other windows whatever frame the desktop draws, and the size inside the frame.
struct WindowPlace {
    QPoint frameTopLeft;
    QSize clientSize;

    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// For the client size a window would like and the least it can take, where it opens;
// nothing leaves it where the desktop puts it. The one who opens a window knows the
// windows it must not cover; the window itself does not.
using PlaceWindow = std::function<std::optional<WindowPlace>(QSize wanted, QSize least)>;
