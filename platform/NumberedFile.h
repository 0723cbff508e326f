#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace NumberedFile {

// Gives the file name for a number, for example 3 -> "Mappe3.xlsx".
using NameForNumber = std::function<QString(int number)>;
// Writes the whole content to the file at the path.
using WriteContent = std::function<void(const QString& path)>;

// Writes a new file into the folder (made if missing) under the first name of
// nameFor(1), nameFor(2), … that is free, and returns its path. The content goes to
// a temporary file in the folder first, which is synced and then moved to the free
// name in one step that fails rather than replace a file that appeared meanwhile:
// an existing file is never overwritten and nobody sees a half-written one. The file
// gets the permissions of every new file of the program (FilePermissions). Throws
// EFileError naming the file, with the system's reason; whatever `write` throws
// passes through, and the temporary file is removed in either case.
QString create(const QString& folder, const NameForNumber& nameFor, const WriteContent& write);
// The same with the content given as bytes.
QString create(const QString& folder, const NameForNumber& nameFor, const QByteArray& contents);

} // namespace NumberedFile
