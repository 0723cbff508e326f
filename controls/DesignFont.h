#pragma once

#include <QFont>
#include <QString>

// A font of the window designs. Where the old Windows font is missing, the metric
// twin of Arial stands in: it is closer to it than the desktop's default sans.
QFont designFont(const QString& family, int pixelSize, bool bold = false);

// The type of the printed lists (results, race results). Sizes in points; heights follow
// from them rather than from a device's rounded font metrics, so that a printer of any
// resolution breaks the pages where the PDF does.
namespace PrintType {
inline constexpr double headingPoints = 14;
inline constexpr double cellPoints = 9;
inline constexpr double footPoints = 8;
inline constexpr double lineSpacing = 1.35;

QFont font(double points, bool bold = false);
} // namespace PrintType
