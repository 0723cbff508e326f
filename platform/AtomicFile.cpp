#include "platform/AtomicFile.h"

#include "platform/Errors.h"
#include "platform/SystemErrorText.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const QString& path, const QString& reason) {
    throw EFileError((QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason)
                         .toLocal8Bit()
                         .toStdString());
}

[[noreturn]] void failWithErrno(const QString& path, int error) {
    fail(path, SystemErrorText::german(error));
}

// Closes the descriptor and removes the temporary file unless it was renamed.
class TemporaryFile {
public:
    explicit TemporaryFile(const QString& target)
        : name_(QFile::encodeName(QFileInfo(target).path() + QStringLiteral("/.") +
                                  QFileInfo(target).fileName() + QStringLiteral(".XXXXXX"))) {
        // mkostemp creates the file exclusively, so it never opens through a link.
        descriptor_ = ::mkostemp(name_.data(), O_CLOEXEC);
        if (descriptor_ < 0)
            failWithErrno(target, errno);
    }
    ~TemporaryFile() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        if (!renamed_)
            ::unlink(name_.constData());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int descriptor() const { return descriptor_; }
    const char* name() const { return name_.constData(); }
    // Closes the file; close() can be the first to report a failed write.
    int close() {
        const int result = ::close(descriptor_);
        descriptor_ = -1;
        return result;
    }
    void markRenamed() { renamed_ = true; }

private:
    QByteArray name_;
    int descriptor_ = -1;
    bool renamed_ = false;
};

void writeAll(int descriptor, const QByteArray& contents, const QString& path) {
    const char* data = contents.constData();
    auto left = static_cast<std::size_t>(contents.size());
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            failWithErrno(path, errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

// The new file gets the old file's permissions, or those a new file would get.
mode_t permissionsFor(const struct stat* old) {
    if (old != nullptr)
        return old->st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void syncFolder(const QString& path) {
    const int folder = ::open(QFile::encodeName(QFileInfo(path).path()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        failWithErrno(path, errno);
    const int result = ::fsync(folder);
    const int error = errno;
    ::close(folder);
    // Some file systems cannot sync a folder; the rename itself has happened.
    if (result != 0 && error != EINVAL && error != ENOTSUP)
        failWithErrno(path, error);
}

} // namespace

namespace AtomicFile {

bool isSymbolicLink(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

void replace(const QString& requestedPath, const QByteArray& contents, Links links,
             const BeforeReplace& beforeReplace) {
    QString path = requestedPath;
    if (isSymbolicLink(path)) {
        if (links == Links::Refuse)
            fail(path, QStringLiteral("ist ein symbolischer Link; durch ihn wird nicht "
                                      "geschrieben"));
        const QString target = QFileInfo(path).canonicalFilePath();
        path = target.isEmpty() ? QFileInfo(path).symLinkTarget() : target;
    }

    struct stat old {};
    const bool exists = ::stat(QFile::encodeName(path).constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        failWithErrno(path, EISDIR);

    TemporaryFile temporary(path);
    if (::fchmod(temporary.descriptor(), permissionsFor(exists ? &old : nullptr)) != 0)
        failWithErrno(path, errno);
    writeAll(temporary.descriptor(), contents, path);
    if (beforeReplace)
        beforeReplace();
    if (::fsync(temporary.descriptor()) != 0 || temporary.close() != 0)
        failWithErrno(path, errno);
    if (::rename(temporary.name(), QFile::encodeName(path).constData()) != 0)
        failWithErrno(path, errno);
    temporary.markRenamed();
    syncFolder(path);
}

} // namespace AtomicFile
