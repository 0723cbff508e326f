#pragma once

#include <QString>
#include <memory>

class ActivationServer;
class ApplicationLocation;
class BackupFileLock;
class QWidget;

// Takes the lock of the backup file this instance is going to use. When another
// running instance holds it, asks that one to bring its window to the front (see
// InstanceActivation.h); only when it does not answer, says so in a message box.
// Either way returns null: the caller ends the program before it touches the backup,
// with success when `broughtToFront` says the other one came to the front.
std::unique_ptr<BackupFileLock> LockBackupFileOrTell(const ApplicationLocation& location,
                                                     bool* broughtToFront = nullptr);

// For as long as the returned server lives, a second start on the same backup file
// brings `window` to the front. Made by the instance that holds the backup's lock.
std::unique_ptr<ActivationServer> BringToFrontOnSecondStart(const ApplicationLocation& location,
                                                            QWidget& window);

// Removes the temporary files that writes of a killed instance left beside the backup
// and beside the key file (see AtomicFile::removeLeftovers). Called once the backup is
// locked; the writes of an instance still running are never touched.
void RemoveLeftoversOfKilledWrites(const ApplicationLocation& location, const QString& keyFile);
