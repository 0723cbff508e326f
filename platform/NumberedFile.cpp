/*
 * Gets content onto disk under a temporary name first and only then gives it a numbered one. The
 * overload for bytes wraps them in a writer and calls the general create, which makes the folder,
 * has the writer fill the temporary file, sets its mode, syncs it and tries number after number
 * until a move succeeds. The temporary file lies in the target folder itself, so the move is a
 * mere change of name. Failures found here end in throwFileError.
 */
#include "platform/NumberedFile.h"

#include "platform/Errors.h"
#include "platform/FilePermissions.h"
#include "platform/SystemErrorText.h"

#include <QDir>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void throwFileError(const QString& path, const QString& reason) {
    const QString message = QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
    throw EFileError(message.toLocal8Bit().toStdString());
}

QString systemReason(int error) {
    return SystemErrorText::german(error);
}

void syncToDisk(const QString& path) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throwFileError(path, systemReason(errno));
    const bool synced = ::fsync(descriptor) == 0;
    // close() may change errno, so the error of fsync is kept before it.
    const int error = errno;
    ::close(descriptor);
    if (!synced)
        throwFileError(path, systemReason(error));
}

// Moves `from` to `to` unless `to` exists. False when it does.
bool moveWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    if (errno == EEXIST)
        return false;
    // File systems without that kind of rename still refuse a hard link onto an
    // existing name.
    if (errno != EINVAL && errno != ENOSYS)
        throwFileError(to, systemReason(errno));
    // Here the file has both names for a moment; the temporary one goes only after the new one
    // exists.
    if (::link(source.constData(), target.constData()) != 0) {
        if (errno == EEXIST)
            return false;
        throwFileError(to, systemReason(errno));
    }
    ::unlink(source.constData());
    return true;
}

} // namespace

namespace NumberedFile {

QString create(const QString& folder, const NameForNumber& nameFor, const WriteContent& write) {
    const QDir directory(folder);
    if (!directory.mkpath(QStringLiteral(".")))
        throwFileError(folder, QStringLiteral("Ordner kann nicht angelegt werden"));

    QTemporaryFile temporary(directory.filePath(QStringLiteral(".kronalt-XXXXXX.tmp")));
    if (!temporary.open())
        throwFileError(temporary.fileTemplate(),
                       SystemErrorText::germanReason(temporary.errorString()));
    // Closing keeps the file and its name, and the writer opens it again by path.
    temporary.close();
    write(temporary.fileName());
    // The temporary file is made for the owner alone; the file it becomes is one
    // of the program's files like any other.
    if (::chmod(QFile::encodeName(temporary.fileName()).constData(),
                FilePermissions::forNewFile()) != 0)
        throwFileError(temporary.fileName(), systemReason(errno));
    syncToDisk(temporary.fileName());

    // The move itself is the test for a free name. With 1 and 2 taken, two moves return false and
    // the third names the file. nameFor must give a different name for each number, or a taken
    // name would be tried for ever.
    for (int number = 1;; ++number) {
        const QString path = directory.filePath(nameFor(number));
        if (moveWithoutReplacing(temporary.fileName(), path)) {
            // From here the file is the caller's; an exception before this point leaves the
            // removal to the destructor.
            temporary.setAutoRemove(false);
            return path;
        }
    }
}

QString create(const QString& folder, const NameForNumber& nameFor, const QByteArray& contents) {
    return create(folder, nameFor, [&contents](const QString& path) {
        QFile file(path);
        // flush() brings out write errors that buffering would otherwise hide until the
        // destructor.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(contents) != contents.size() || !file.flush())
            throwFileError(path, SystemErrorText::germanReason(file.errorString()));
    });
}

} // namespace NumberedFile
