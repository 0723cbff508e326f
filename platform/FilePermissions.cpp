/*
 * Works out the mode for new files from the process's umask, and turns a missing write permission
 * on an existing file into an EFileError.
 */
#include "platform/FilePermissions.h"

#include "platform/Errors.h"
#include "platform/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The "Umask:" line of /proc/self/status; nothing on a kernel without it.
std::optional<mode_t> umaskFromProc() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A blank line still holds its newline, so an empty array means there is nothing more to read.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (!line.startsWith("Umask:"))
            continue;
        bool ok = false;
        // The mask is octal: "0022" leaves 0644 of 0666 in forNewFile().
        const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
        if (ok)
            return static_cast<mode_t>(mask & 0777);
    }
    return std::nullopt;
}

} // namespace

namespace FilePermissions {

mode_t forNewFile() {
    std::optional<mode_t> mask = umaskFromProc();
    if (!mask) {
        // umask() reports the mask only by setting another, so the old one is put back at once.
        mask = ::umask(0);
        ::umask(*mask);
    }
    return 0666 & ~*mask;
}

// A mode such as 0444 is refused before faccessat() is asked, since that would let root write.
void refuseWriteProtected(const QString& path, const struct stat& existing) {
    int error = 0;
    if ((existing.st_mode & 0222) == 0)
        error = EACCES;
    else if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) != 0)
        error = errno;
    if (error == 0)
        return;
    throw EFileError(
        (QDir::toNativeSeparators(path) + QStringLiteral(": ") + SystemErrorText::german(error))
            .toLocal8Bit()
            .toStdString());
}

} // namespace FilePermissions
