/*
 * Wraps a libzip archive opened read-only over bytes in memory. The constructor does not throw but
 * leaves the handle null on failure, which isOpen, contains and read all respect. read unpacks one
 * part in chunks and limits its size by what really comes out.
 */
#include "race/import/ZipArchive.h"

#include <zip.h>

namespace {

// Lets the unique_ptr in read close the part on every way out.
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

} // namespace

ZipArchive::ZipArchive(const QByteArray& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (source) {
        // A successful open hands the source over to the archive; after a failure it still belongs
        // to this constructor and must be freed.
        archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (!archive_)
            zip_source_free(source);
    }
    zip_error_fini(&error);
}

ZipArchive::~ZipArchive() {
    // Releases the archive without writing anything back.
    if (archive_)
        zip_discard(archive_);
}

bool ZipArchive::contains(const QString& name) const {
    return archive_ && zip_name_locate(archive_, name.toUtf8().constData(), 0) >= 0;
}

std::optional<QByteArray> ZipArchive::read(const QString& name, qint64 maxBytes,
                                           QString& error) const {
    if (!archive_)
        return std::nullopt;
    const std::unique_ptr<zip_file_t, FileCloser> file(
        zip_fopen(archive_, name.toUtf8().constData(), 0));
    if (!file) {
        error = QStringLiteral("Der Teil „%1“ fehlt in der Arbeitsmappe.").arg(name);
        return std::nullopt;
    }
    QByteArray bytes;
    constexpr qint64 chunk = 64 * 1024;
    for (;;) {
        const qint64 filled = bytes.size();
        // Tested before each chunk, so a part of exactly maxBytes passes and the buffer exceeds
        // the limit by at most one chunk.
        if (filled > maxBytes) {
            error = QStringLiteral("Der Teil „%1“ der Arbeitsmappe ist entpackt größer als %2 MB.")
                        .arg(name)
                        .arg(maxBytes / (1024 * 1024));
            return std::nullopt;
        }
        bytes.resize(filled + chunk);
        const zip_int64_t got = zip_fread(file.get(), bytes.data() + filled, zip_uint64_t(chunk));
        if (got < 0) {
            error = QStringLiteral("Der Teil „%1“ der Arbeitsmappe ist beschädigt.").arg(name);
            return std::nullopt;
        }
        bytes.resize(filled + got);
        if (got == 0)
            return bytes;
    }
}
