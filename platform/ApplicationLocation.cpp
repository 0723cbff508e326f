#include "platform/ApplicationLocation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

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

QString SystemApplicationLocation::documentsFolder() const {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
