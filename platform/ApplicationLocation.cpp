#include "platform/ApplicationLocation.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ApplicationLocation::folder() const {
    const QString path = executablePath();
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ApplicationLocation::baseName() const {
    return QFileInfo(executablePath()).completeBaseName();
}

QString ApplicationLocation::pathWithExtension(const QString& extension) const {
    return folder() + baseName() + extension;
}

QString SystemApplicationLocation::executablePath() const {
    return QCoreApplication::applicationFilePath();
}
