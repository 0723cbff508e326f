#pragma once

#include "platform/AtomicFile.h"
#include "platform/Errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The plain-text form shared by the backup file and the protocol files the user
// saves and opens: one protocol line per text line, Windows-1252, CR LF after
// every line. A backup file and a protocol file are interchangeable.
namespace ProtocolFile {

// Splits text into lines: CR LF, a lone LF and a lone CR each end a line, and the
// last line may lack its break. Text that ends with a break has no empty line after it.
QStringList splitLines(const QString& text);

// A file larger than its reader takes; nothing of it was read.
class ETooLarge : public EFileError {
public:
    using EFileError::EFileError;
};

// Reads the lines of a regular file of at most largestBytes bytes. Throws ETooLarge
// for a larger one, and EFileError, naming the file with the system's reason, for a
// file that cannot be read or is no regular file (a named pipe or a device is never
// opened: see RegularFile).
QStringList read(const QString& path, qint64 largestBytes);

// The file's bytes for the lines: each line ended by CR LF, in Windows-1252; a
// letter that the code page cannot hold is written as its closest letter without the
// accent, any other such character as "?".
QByteArray encode(const QStringList& lines);

using BeforeReplace = AtomicFile::BeforeReplace;
using Links = AtomicFile::Links;

// Replaces the file with the lines as a whole (see AtomicFile), so a failure or a
// crash at any point leaves the old file whole. Throws EFileError naming the file,
// with the system's reason. A file the user chose may be a link to the real one
// (the default); the program's own files refuse links.
void write(const QString& path, const QStringList& lines, Links links = Links::ReplaceTarget,
           const BeforeReplace& beforeReplace = BeforeReplace());

} // namespace ProtocolFile
