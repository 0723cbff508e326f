#pragma once

#include <QByteArray>
#include <QString>

// A file opened for reading only when it is a regular file. A named pipe in a file's
// place would hold open() until some writer came, a device such as /dev/zero never
// ends, and a terminal opened by mistake raises its modem lines: so the kind is
// checked before the file is opened, opened without waiting, and checked again on
// what was opened. Reads are bounded by the caller, never by the file.
class RegularFile {
public:
    // Links are followed: what counts is the file they lead to.
    explicit RegularFile(QString path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // False when the path names no regular file or it cannot be opened; errorString()
    // then says why, in German.
    bool open();
    // Up to maxBytes from where the last read ended; fewer only at the end of the file
    // or on a failure, which errorString() then names.
    QByteArray read(qint64 maxBytes);
    // The size the file had when it was opened.
    qint64 size() const { return size_; }
    bool atEnd() const { return position_ >= size_; }
    // Empty while nothing failed.
    const QString& errorString() const { return error_; }

private:
    void fail(int errorCode);
    void failAsNotRegular(unsigned mode);

    QString path_;
    int descriptor_ = -1;
    qint64 size_ = 0;
    qint64 position_ = 0;
    QString error_;
};
