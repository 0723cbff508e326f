#include "platform/FileLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int openLockFile(const QByteArray& name) {
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int descriptor = ::open(name.constData(), O_RDWR | O_CREAT | flags, 0644);
    if (descriptor >= 0 || (errno != EACCES && errno != EROFS))
        return descriptor;
    return ::open(name.constData(), O_RDONLY | flags);
}

} // namespace

FileLock::~FileLock() {
    release();
}

FileLock::Outcome FileLock::tryLock(const QString& path) {
    release();
    const QByteArray name = QFile::encodeName(path);
    // A holder releasing the lock removes the file: the lock taken here may be on a
    // file that was removed meanwhile, and then counts for nothing. Try the new one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int descriptor = openLockFile(name);
        if (descriptor < 0)
            return Outcome::Unavailable;
        struct stat opened {};
        if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(descriptor);
            return Outcome::Unavailable;
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(descriptor);
            return error == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Unavailable;
        }
        struct stat atPath {};
        if (::stat(name.constData(), &atPath) == 0 && sameFile(opened, atPath)) {
            path_ = path;
            descriptor_ = descriptor;
            return Outcome::Taken;
        }
        ::close(descriptor);
    }
    return Outcome::HeldElsewhere;
}

bool FileLock::isInPlace() const {
    struct stat held {};
    struct stat atPath {};
    return descriptor_ >= 0 && ::fstat(descriptor_, &held) == 0 &&
           ::stat(QFile::encodeName(path_).constData(), &atPath) == 0 && sameFile(held, atPath);
}

void FileLock::release() {
    if (descriptor_ < 0)
        return;
    // Removed while still locked, so that no one takes a lock on it in between.
    if (isInPlace())
        ::unlink(QFile::encodeName(path_).constData());
    ::close(descriptor_);
    descriptor_ = -1;
    path_.clear();
}
