/*
 * Derives the program's file paths from executablePath(), which a subclass supplies along with the
 * user's folders. Files to read are looked up beside the executable first and then in the share
 * folder; the folder for files to write is the executable's own unless dataFolder() finds it
 * installed or not writable. No lookup is cached, so the answers follow changes on disk.
 */
#include "platform/ApplicationLocation.h"

#include <QCoreApplication>
#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <unistd.h>

namespace {

// <folder>/../share/<name>/ for an executable <folder>/<name>.
QString dataFolderFor(const QString& folder, const QString& name) {
    // cleanPath resolves the ".." and drops a trailing slash, hence the one added: "/usr/bin/" and
    // "app" give "/usr/share/app/".
    return QDir::cleanPath(folder + QStringLiteral("/../share/") + name) + QLatin1Char('/');
}

} // namespace

QString ApplicationLocation::folder() const {
    const QString path = executablePath();
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ApplicationLocation::baseName() const {
    // Only the last suffix goes: "app.v2.bin" gives "app.v2".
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
    // The file's own base name serves as the program name: "/opt/x/bin/app.pdf" leads to
    // "/opt/x/share/app/app.pdf".
    const QString installed =
        dataFolderFor(beside.path(), beside.completeBaseName()) + beside.fileName();
    return QFileInfo(installed).isFile() ? installed : pathBesideExecutable;
}

namespace {

// Folders that belong to the system's installed programs: a program there must not
// write beside itself, even when run by a user who could.
bool isInstalledProgramFolder(const QString& folder) {
    static const QStringList systemPrefixes = {QStringLiteral("/usr/"),  QStringLiteral("/opt/"),
                                               QStringLiteral("/bin/"),  QStringLiteral("/sbin/"),
                                               QStringLiteral("/snap/"), QStringLiteral("/app/")};
    // The added slash lets "/opt" itself match "/opt/", while the slash in the prefix keeps
    // "/optical/bin/" from matching.
    const QString clean = QDir::cleanPath(folder) + u'/';
    return std::ranges::any_of(systemPrefixes,
                               [&](const QString& prefix) { return clean.startsWith(prefix); });
}

} // namespace

QString ApplicationLocation::dataFolder() const {
    const QString beside = folder();
    // Each condition covers a case the others miss: an installation under a user's own prefix is
    // in no system folder, and a program in a system folder may have no share folder and yet be
    // run by root, who can write there.
    if (!isInstalled() && !isInstalledProgramFolder(beside) && isWritableFolder(beside))
        return beside;
    return userDataHome() + u'/' + baseName() + u'/';
}

QString SystemApplicationLocation::userDataHome() const {
    // As the XDG base directory rules say, a relative XDG_DATA_HOME is ignored.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset variable reads as an empty string, which is not absolute, so it takes the default
    // as well.
    if (QDir::isAbsolutePath(dataHome))
        return QDir::cleanPath(dataHome);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

// Creating a file in a folder takes both write and search permission, hence W_OK together with
// X_OK.
bool SystemApplicationLocation::isWritableFolder(const QString& folder) const {
    // access() also sees a read-only file system, which permission bits do not show.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

QString SystemApplicationLocation::executablePath() const {
    return QCoreApplication::applicationFilePath();
}

QString SystemApplicationLocation::documentsFolder() const {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
