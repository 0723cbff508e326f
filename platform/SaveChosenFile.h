#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Writes a file the user chose in a save dialog, whole (AtomicFile): a failed write
// leaves the earlier file as it was and no half file. A link there is followed, as any
// editor does. Nothing on success, else why not in German: "`what` konnte nicht
// gespeichert werden:" and the system's reason naming the file.
std::optional<QString> SaveChosenFile(const QString& path, const QByteArray& bytes,
                                      const QString& what);
