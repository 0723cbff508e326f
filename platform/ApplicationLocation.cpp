#include "platform/ApplicationLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// <folder>/../share/<name>/ for an executable <folder>/<name>.
QString dataFolderFor(const QString& folder, const QString& name) {
    return QDir::cleanPath(folder + QStringLiteral("/../share/") + name) + QLatin1Char('/');
}

} // namespace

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

QString ApplicationLocation::installedDataFolder() const {
    return dataFolderFor(folder(), baseName());
}

bool ApplicationLocation::isInstalled() const {
    return QFileInfo(installedDataFolder()).isDir();
}

QString ApplicationLocation::dataFile(const QString& extension) const {
    return findDataFile(pathWithExtension(extension));
}

QString findDataFile(const QString& pathBesideExecutable) {
    const QFileInfo beside(pathBesideExecutable);
    if (beside.isFile())
        return pathBesideExecutable;
    const QString installed =
        dataFolderFor(beside.path(), beside.completeBaseName()) + beside.fileName();
    return QFileInfo(installed).isFile() ? installed : pathBesideExecutable;
}

QString SystemApplicationLocation::executablePath() const {
    return QCoreApplication::applicationFilePath();
}

QString SystemApplicationLocation::documentsFolder() const {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
