#pragma once

#include <QByteArray>
#include <QString>

// A file that only grows: each append goes to its end in one write, so a process
// killed at any instant leaves every append it made (the kernel holds it), and sync()
// puts what was appended on the disk, so a power cut keeps it too. The writes are
// cheap enough for the GUI thread; the sync is for a thread that may wait.
// Failures throw EFileError naming the file, with the system's reason in German.
class AppendOnlyFile {
public:
    // Opens the file for appending, creating it with the permissions of a new file;
    // a symbolic link in its place is refused, as for every file the program keeps
    // for itself.
    explicit AppendOnlyFile(QString path);
    ~AppendOnlyFile();
    AppendOnlyFile(const AppendOnlyFile&) = delete;
    AppendOnlyFile& operator=(const AppendOnlyFile&) = delete;

    void append(const QByteArray& bytes);
    // May run on another thread than append().
    void sync();
    const QString& path() const { return path_; }

private:
    QString path_;
    int descriptor_ = -1;
};
