#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Replaces a file as a whole: the content goes to a new temporary file in the same
// folder, is synced to disk, renamed over the old file, and the folder is synced, so
// that a crash or a power cut at any instant leaves either the old file or the new
// one, never a truncated one. The new file keeps the old one's owner, group and
// permissions. A write-protected file is refused, as a write in place would be (see
// FilePermissions::refuseWriteProtected). Failures throw EFileError naming the file,
// with the system's reason; the old file is then untouched and no temporary file is left.
//
// The temporary file of "dir/name" is "dir/.name.XXXXXX" (six letters or digits). Its
// writer holds a lock on it (flock) until it is renamed or removed, so a temporary file
// that nobody holds is what a killed write left behind.
namespace AtomicFile {

// What to do when the file's place holds a symbolic link.
enum class Links {
    // Refuse the write: a file the program keeps for itself must never turn into a
    // write to wherever a link points.
    Refuse,
    // Replace the link's final target, as an editor saving a file the user chose does.
    ReplaceTarget,
};

// Called once the whole content is in the temporary file, before it is synced and
// renamed: the place where a crash would hurt most (tests put a crash there).
using BeforeReplace = std::function<void()>;

void replace(const QString& path, const QByteArray& contents, Links links,
             const BeforeReplace& beforeReplace = BeforeReplace());

// Whether the path names a symbolic link (dangling or not).
bool isSymbolicLink(const QString& path);

// Removes the temporary files of path that killed writes left behind: only files of
// that name pattern, beside path, of this user, and only those no live writer holds.
// Returns how many were removed.
int removeLeftovers(const QString& path);

} // namespace AtomicFile
