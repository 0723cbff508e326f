/*
 * Reads a regular file through a raw POSIX descriptor. open() checks the path, opens it and checks
 * the descriptor before it fills in size_; read() then moves position_ on from call to call. While
 * descriptor_ is -1, read() returns an empty array and sets no error. Failures leave their German
 * reason in error_.
 */
#include "platform/RegularFile.h"

#include "platform/SystemErrorText.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Read in pieces, so that a limit far beyond the file's size never reserves more
// than the file holds.
constexpr qint64 pieceSize = 1024 * 1024;

} // namespace

RegularFile::RegularFile(QString path) : path_(std::move(path)) {}

RegularFile::~RegularFile() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

bool RegularFile::open() {
    const QByteArray name = QFile::encodeName(path_);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        fail(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        failAsNotRegular(status.st_mode);
        return false;
    }
    // O_NONBLOCK: should a pipe have taken the file's place since the check, open()
    // returns at once instead of waiting for a writer; for a regular file it changes
    // nothing.
    descriptor_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor_ < 0) {
        fail(errno);
        return false;
    }
    if (::fstat(descriptor_, &status) != 0)
        fail(errno);
    else if (!S_ISREG(status.st_mode))
        failAsNotRegular(status.st_mode);
    if (!error_.isEmpty()) {
        ::close(descriptor_);
        // Back to -1, so that neither the destructor nor read() uses a number the system may have
        // given to another file.
        descriptor_ = -1;
        return false;
    }
    size_ = status.st_size;
    return true;
}

QByteArray RegularFile::read(qint64 maxBytes) {
    QByteArray bytes;
    if (descriptor_ < 0)
        return bytes;
    // A file that grew after open() can put position_ well past size_; the lower bound turns the
    // negative result into 0.
    bytes.reserve(std::clamp<qint64>(size_ - position_ + 1, 0, maxBytes));
    while (bytes.size() < maxBytes) {
        const qsizetype filled = bytes.size();
        bytes.resize(filled + std::min(maxBytes - filled, pieceSize));
        const ssize_t got =
            ::read(descriptor_, bytes.data() + filled, std::size_t(bytes.size() - filled));
        // Kept at once, since resize() below may change errno.
        const int error = errno;
        // Cuts the piece to what arrived: a got of 300 leaves filled + 300, a failed read (-1)
        // leaves filled, so the retry after EINTR starts at the same place.
        bytes.resize(filled + std::max<qsizetype>(got, 0));
        if (got < 0 && error == EINTR)
            continue;
        if (got < 0)
            fail(error);
        // 0 is the end of the file, not an error; bytes read before a failure are still returned.
        if (got <= 0)
            break;
        position_ += got;
    }
    return bytes;
}

void RegularFile::fail(int errorCode) {
    error_ = SystemErrorText::german(errorCode);
}

void RegularFile::failAsNotRegular(unsigned mode) {
    if (S_ISDIR(mode))
        error_ = SystemErrorText::german(EISDIR);
    else if (S_ISFIFO(mode))
        error_ = QStringLiteral("Ist eine benannte Pipe, keine gewöhnliche Datei");
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        error_ = QStringLiteral("Ist ein Gerät, keine gewöhnliche Datei");
    else if (S_ISSOCK(mode))
        error_ = QStringLiteral("Ist ein Socket, keine gewöhnliche Datei");
    else
        error_ = QStringLiteral("Ist keine gewöhnliche Datei");
}
