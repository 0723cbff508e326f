#pragma once

#include <QImage>
#include <QString>

// The text as a QR code, black on white with the quiet zone of four modules around it,
// each module `moduleSize` pixels; a null image when the text does not fit.
QImage QrCodeImage(const QString& text, int moduleSize);
