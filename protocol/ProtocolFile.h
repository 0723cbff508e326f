#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The plain-text form shared by the backup file and the protocol files the user
// saves and opens: one protocol line per text line, Windows-1252, CR LF after
// every line. A backup file and a protocol file are interchangeable.
namespace ProtocolFile {

// Splits text into lines: CR LF, a lone LF and a lone CR each end a line, and the
// last line may lack its break. Text that ends with a break has no empty line after it.
QStringList splitLines(const QString& text);

// Reads a file's lines. Throws EFileError naming the file, with the system's reason.
QStringList read(const QString& path);

// Called once the whole content has been handed to the temporary file, before it is
// synced and renamed over the old file: the place where a crash would hurt most.
using BeforeReplace = std::function<void()>;

// Replaces the file with the lines, each ended by CR LF; a character that the code
// page cannot hold is written as "?". The content goes to a temporary file in the
// same folder that is flushed to disk and then renamed over the old file, so a
// failure or a crash at any point leaves the old file whole. Throws EFileError
// naming the file, with the system's reason.
void write(const QString& path, const QStringList& lines,
           const BeforeReplace& beforeReplace = BeforeReplace());

} // namespace ProtocolFile
