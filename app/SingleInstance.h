#pragma once

#include <memory>

class ApplicationLocation;
class BackupFileLock;

// Takes the lock of the backup file this instance is going to use. When another
// running instance holds it, says so in a message box and returns null: the caller
// ends the program before it touches the backup.
std::unique_ptr<BackupFileLock> LockBackupFileOrTell(const ApplicationLocation& location);
