#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

struct zip;

// A zip archive in memory, read part by part.
class ZipArchive {
public:
    // The bytes must outlive the archive.
    explicit ZipArchive(const QByteArray& bytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool isOpen() const { return archive_ != nullptr; }
    bool contains(const QString& name) const;
    // The part unpacked, or nothing when it is missing, damaged or larger than maxBytes
    // (counted while unpacking, not taken from the archive's directory).
    std::optional<QByteArray> read(const QString& name, qint64 maxBytes, QString& error) const;

private:
    zip* archive_ = nullptr;
};
