#pragma once

#include <QString>
#include <sys/types.h>

struct stat;

namespace FilePermissions {

// The permission bits of a file the program creates: read and write for everyone,
// less the process's umask, as a plain open() gives a new file. The umask is read
// without being changed, so a file that another thread creates meanwhile gets its
// own permissions.
mode_t forNewFile();

// Throws EFileError with the system's reason when the existing file may not be
// written: the system refuses this process the write, or nobody may write it (the
// file is write-protected, which a privileged process honours as well rather than
// override it). A file is replaced only where it could have been written in place.
void refuseWriteProtected(const QString& path, const struct stat& existing);

} // namespace FilePermissions
