#pragma once

#include "platform/WindowPlace.h"

#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

// Where a window goes beside the main window: right of it, so that it never covers the
// running time, level with it (higher where its top is too low), `preferred` where there
// is room and never narrower than `narrowestWidth`; nothing when the screen has no room
// beside the main window. Outer rectangles, frames included.
std::optional<QRect> PlaceBesideMainWindow(const QRect& mainWindow, const QRect& screen,
                                           QSize preferred, int narrowestWidth);

// The same for a window whose client area would like `wanted` and needs `least`, beside
// `mainWindow` on that window's screen, in a usual desktop frame.
std::optional<WindowPlace> PlaceBeside(const QWidget& mainWindow, QSize wanted, QSize least);
