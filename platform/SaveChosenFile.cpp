/*
 * Turns the EFileError of a failed AtomicFile::replace into a returned German message, its what()
 * read in the local 8-bit encoding; other exception types pass through to the caller.
 */
#include "platform/SaveChosenFile.h"

#include "platform/AtomicFile.h"
#include "platform/Errors.h"

std::optional<QString> SaveChosenFile(const QString& path, const QByteArray& bytes,
                                      const QString& what) {
    try {
        AtomicFile::replace(path, bytes, AtomicFile::Links::ReplaceTarget);
    } catch (const EFileError& error) {
        return QStringLiteral("%1 konnte nicht gespeichert werden:\n%2")
            .arg(what, QString::fromLocal8Bit(error.what()));
    }
    return std::nullopt;
}
