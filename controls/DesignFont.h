#pragma once

#include <QFont>
#include <QString>

// A font of the window designs. Where the old Windows font is missing, the metric
// twin of Arial stands in: it is closer to it than the desktop's default sans.
QFont designFont(const QString& family, int pixelSize, bool bold = false);
