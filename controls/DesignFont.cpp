#include "controls/DesignFont.h"

#include <QFontDatabase>

QFont designFont(const QString& family, int pixelSize, bool bold) {
    // Arial, Arial Narrow, Times New Roman and Courier New have metric twins that
    // fontconfig finds by their names. The old bitmap font has none, and fontconfig
    // would answer with the desktop's default sans, much wider: Arial comes closest.
    const QString msSansSerif = QStringLiteral("MS Sans Serif");
    const bool substitute = family == msSansSerif && !QFontDatabase::hasFamily(msSansSerif);
    QFont font(substitute ? QStringLiteral("Arial") : family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont PrintType::font(double points, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
