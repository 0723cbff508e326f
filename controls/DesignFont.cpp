#include "controls/DesignFont.h"

#include <QStringList>

QFont designFont(const QString& family, int pixelSize, bool bold) {
    QFont font(family);
    font.setFamilies({family, QStringLiteral("Arial")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
