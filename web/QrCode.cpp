/*
 * Encodes the text's UTF-8 bytes with libqrencode and paints each dark module as a square of
 * pixels into a one-bit image.
 */
#include "web/QrCode.h"

#include <memory>
#include <qrencode.h>

namespace {

struct QrCodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

constexpr int quietZone = 4;

} // namespace

QImage QrCodeImage(const QString& text, int moduleSize) {
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library pick the smallest symbol that holds the bytes; the deleter frees
    // it on each return path.
    const std::unique_ptr<QRcode, QrCodeDeleter> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M));
    if (!code || moduleSize < 1)
        return {};
    // The margin counts on both sides: a 25-module code gives 33 modules, so 198 pixels at
    // moduleSize 6.
    const int modules = code->width + 2 * quietZone;
    QImage image(modules * moduleSize, modules * moduleSize, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The lowest bit of each byte is the module: 1 dark.
            if ((code->data[y * code->width + x] & 1) == 0)
                continue;
            for (int dy = 0; dy < moduleSize; ++dy)
                for (int dx = 0; dx < moduleSize; ++dx)
                    image.setPixel((x + quietZone) * moduleSize + dx,
                                   (y + quietZone) * moduleSize + dy, 1);
        }
    }
    return image;
}
