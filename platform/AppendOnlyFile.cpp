/*
 * Holds one descriptor from construction to destruction, through which append() writes and sync()
 * flushes; a failed open, write or sync becomes an EFileError with the path and the reason.
 */
#include "platform/AppendOnlyFile.h"

#include "platform/Errors.h"
#include "platform/FilePermissions.h"
#include "platform/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const QString& path, int error) {
    throw EFileError(
        (QDir::toNativeSeparators(path) + QStringLiteral(": ") + SystemErrorText::german(error))
            .toLocal8Bit()
            .toStdString());
}

} // namespace

AppendOnlyFile::AppendOnlyFile(QString path) : path_(std::move(path)) {
    // O_APPEND moves each write to the current end of the file, even when another process has
    // extended it; O_NOFOLLOW makes open() fail on a symbolic link.
    descriptor_ = ::open(QFile::encodeName(path_).constData(),
                         O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                         FilePermissions::forNewFile());
    if (descriptor_ < 0)
        fail(path_, errno);
}

AppendOnlyFile::~AppendOnlyFile() {
    ::close(descriptor_);
}

void AppendOnlyFile::append(const QByteArray& bytes) {
    const char* data = bytes.constData();
    auto left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t written = ::write(descriptor_, data, left);
        if (written < 0) {
            // A signal came before any byte was written, so the same range is tried again.
            if (errno == EINTR)
                continue;
            fail(path_, errno);
        }
        // write() may take fewer bytes than asked: 60 of 100 leaves 40 for the next round.
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

void AppendOnlyFile::sync() {
    if (::fdatasync(descriptor_) != 0)
        fail(path_, errno);
}
