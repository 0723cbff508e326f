#pragma once

#include <QString>
#include <memory>

class ApplicationLocation;
class BackupFileLock;

// Takes the lock of the backup file this instance is going to use. When another
// running instance holds it, says so in a message box and returns null: the caller
// ends the program before it touches the backup.
std::unique_ptr<BackupFileLock> LockBackupFileOrTell(const ApplicationLocation& location);

// Removes the temporary files that writes of a killed instance left beside the backup
// and beside the key file (see AtomicFile::removeLeftovers). Called once the backup is
// locked; the writes of an instance still running are never touched.
void RemoveLeftoversOfKilledWrites(const ApplicationLocation& location, const QString& keyFile);
