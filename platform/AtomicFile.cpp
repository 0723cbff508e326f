#include "platform/AtomicFile.h"

#include "platform/Errors.h"
#include "platform/FilePermissions.h"
#include "platform/SystemErrorText.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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

QString temporaryPrefix(const QString& target) {
    return QFileInfo(target).path() + QStringLiteral("/.") + QFileInfo(target).fileName() + u'.';
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the descriptor's file is still the one at name: a leftover being removed
// by a start-up at that moment is not.
bool isInPlace(int descriptor, const char* name) {
    struct stat held {};
    struct stat atName {};
    return ::fstat(descriptor, &held) == 0 && ::lstat(name, &atName) == 0 && sameFile(held, atName);
}

// Closes the descriptor and removes the temporary file unless it was renamed. Holds
// the file locked while it lives, which tells it from a killed write's leftover.
class TemporaryFile {
public:
    explicit TemporaryFile(const QString& target) {
        for (;;) {
            name_ = QFile::encodeName(temporaryPrefix(target) + QStringLiteral("XXXXXX"));
            // mkostemp creates the file exclusively, so it never opens through a link.
            descriptor_ = ::mkostemp(name_.data(), O_CLOEXEC);
            if (descriptor_ < 0)
                failWithErrno(target, errno);
            // A file system without such locks leaves the file unlocked; the removal
            // of leftovers then leaves it alone, as it cannot lock it either.
            const bool locked = ::flock(descriptor_, LOCK_EX | LOCK_NB) == 0;
            if (!locked && errno != EWOULDBLOCK)
                return;
            if (locked && isInPlace(descriptor_, name_.constData()))
                return;
            ::close(descriptor_); // taken for a leftover between its creation and the lock
            descriptor_ = -1;
        }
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

// The new file gets the old file's owner, group and permissions, or those a new file
// would get. Only a privileged process may give a file away; anyone may keep the
// group when a member of it. Ownership first: a change of owner clears set-id bits.
void givePermissions(int descriptor, const struct stat* old, const QString& path) {
    if (old != nullptr && (old->st_uid != ::geteuid() || old->st_gid != ::getegid())) {
        if (::fchown(descriptor, old->st_uid, old->st_gid) != 0 &&
            ::fchown(descriptor, static_cast<uid_t>(-1), old->st_gid) != 0) {
            // Neither: the new file is this user's, with the old file's permissions.
        }
    }
    const mode_t permissions =
        old != nullptr ? old->st_mode & 07777 : FilePermissions::forNewFile();
    if (::fchmod(descriptor, permissions) != 0)
        failWithErrno(path, errno);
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

// A leftover is named like QTemporaryFile's: ".NAME." and six letters or digits.
// Matched by hand: this runs at every start, where a pattern would load and compile
// the regular-expression engine for one directory listing.
bool isLeftoverName(QStringView name, QStringView prefix) {
    constexpr qsizetype suffixLength = 6;
    if (name.size() != prefix.size() + suffixLength || !name.startsWith(prefix))
        return false;
    const auto isAsciiLetterOrDigit = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    };
    const QStringView suffix = name.sliced(prefix.size());
    return std::all_of(suffix.begin(), suffix.end(), isAsciiLetterOrDigit);
}

} // namespace

namespace AtomicFile {

bool isSymbolicLink(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

int removeLeftovers(const QString& path) {
    const QFileInfo target(path);
    const QString prefix = u'.' + target.fileName() + u'.';
    const QStringList names =
        QDir(target.path()).entryList(QDir::Files | QDir::System | QDir::Hidden);
    int removed = 0;
    for (const QString& name : names) {
        if (!isLeftoverName(name, prefix))
            continue;
        const QByteArray file = QFile::encodeName(target.path() + u'/' + name);
        const int descriptor =
            ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        struct stat status {};
        // A live writer holds its file locked; the lock is held here until the file is
        // gone, so that no writer can take it meanwhile.
        if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid() && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
            isInPlace(descriptor, file.constData()) && ::unlink(file.constData()) == 0)
            ++removed;
        ::close(descriptor);
    }
    return removed;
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
    // The rename needs only the folder's permission: without this a write-protected
    // file would be replaced all the same.
    if (exists)
        FilePermissions::refuseWriteProtected(path, old);

    TemporaryFile temporary(path);
    givePermissions(temporary.descriptor(), exists ? &old : nullptr, path);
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
