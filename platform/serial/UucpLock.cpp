#include "platform/serial/UucpLock.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString realPath(const QString& devicePath) {
    const QString canonical = QFileInfo(devicePath).canonicalFilePath();
    return canonical.isEmpty() ? devicePath : canonical;
}

bool isRunning(pid_t pid) {
    return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM);
}

// The owner written in a lock file: ten characters of text in the usual form,
// or four bytes of binary in the oldest; 0 when unreadable.
pid_t ownerOf(const QString& lockPath) {
    QFile file(lockPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray content = file.read(64);
    bool ok = false;
    const int pid = content.trimmed().toInt(&ok);
    if (ok)
        return pid;
    if (content.size() == sizeof(int)) {
        int binary = 0;
        std::memcpy(&binary, content.constData(), sizeof binary);
        return binary;
    }
    return 0;
}

// 0 when the file was created with our process id in it, else the errno.
int createLockFile(const QString& lockPath) {
    const QByteArray path = QFile::encodeName(lockPath);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(getpid()));
    const bool written = ::write(fd, text, static_cast<size_t>(length)) == length;
    const int error = errno;
    ::close(fd);
    if (!written) {
        ::unlink(path.constData());
        return error ? error : EIO;
    }
    return 0;
}

// A file without an owner yet may be another program's, between its creation
// and its write.
bool isJustCreated(const QString& lockPath) {
    const QDateTime modified = QFileInfo(lockPath).lastModified();
    return modified.isValid() && modified.secsTo(QDateTime::currentDateTime()) < 2;
}

} // namespace

UucpLockFile::~UucpLockFile() {
    // Only our own file: someone may have removed it and taken the device since.
    if (ownerOf(path_) == getpid())
        QFile::remove(path_);
}

QStringList UucpLocks::systemFolders() {
    return {QStringLiteral("/run/lock"), QStringLiteral("/var/lock")};
}

QString UucpLocks::lockName(const QString& devicePath) {
    QString name = realPath(devicePath);
    if (name.startsWith(QLatin1String("/dev/")))
        name.remove(0, 5);
    else
        name = QFileInfo(name).fileName();
    return QStringLiteral("LCK..") + name.replace(QLatin1Char('/'), QLatin1Char('_'));
}

pid_t UucpLocks::holder(const QString& devicePath) const {
    const QString name = lockName(devicePath);
    for (const QString& folder : folders_) {
        const pid_t owner = ownerOf(folder + QLatin1Char('/') + name);
        if (isRunning(owner))
            return owner;
    }
    return 0;
}

UucpLocks::Acquired UucpLocks::acquire(const QString& devicePath) const {
    if (holder(devicePath) != 0)
        return {nullptr, EBUSY};
    const QString name = lockName(devicePath);
    for (const QString& folder : folders_) {
        const QString lockPath = folder + QLatin1Char('/') + name;
        // A stale file is removed and the creation tried again; a live owner
        // that came in between wins.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int error = createLockFile(lockPath);
            if (error == 0)
                return {std::make_unique<UucpLockFile>(lockPath), 0};
            if (error != EEXIST)
                break; // this folder cannot take the file; try the next
            const pid_t owner = ownerOf(lockPath);
            if (isRunning(owner) || (owner == 0 && isJustCreated(lockPath)))
                return {nullptr, EBUSY};
            QFile::remove(lockPath);
        }
    }
    return {nullptr, 0};
}
