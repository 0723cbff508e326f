#pragma once

#include "platform/TColor.h"

#include <QColor>

namespace Colors {

// The colour to paint with; a system colour follows the application palette.
QColor toQColor(TColor color);
// A plain colour; the alpha channel is dropped.
TColor fromQColor(const QColor& color);

} // namespace Colors
