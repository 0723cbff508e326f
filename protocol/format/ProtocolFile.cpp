/*
 * Converts between protocol lines and the bytes of a Windows-1252 text file. Reading goes from a
 * size-limited byte read through decoding to splitLines; writing goes through encode to a
 * replacement of the whole file. Problems found while reading are thrown with the path and a
 * German reason.
 */
#include "protocol/format/ProtocolFile.h"

#include "platform/RegularFile.h"
#include "platform/SystemErrorText.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QLocale>

namespace {

QString messageFor(const QString& path, const QString& reason) {
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") +
           SystemErrorText::germanReason(reason);
}

[[noreturn]] void throwFileError(const QString& path, const QString& reason) {
    throw EFileError(messageFor(path, reason).toLocal8Bit().toStdString());
}

[[noreturn]] void throwTooLarge(const QString& path, qint64 largestBytes) {
    const QString reason =
        QStringLiteral("Die Datei ist größer als %1")
            .arg(QLocale(QLocale::German)
                     .formattedDataSize(largestBytes, 0, QLocale::DataSizeTraditionalFormat));
    throw ProtocolFile::ETooLarge(messageFor(path, reason).toLocal8Bit().toStdString());
}

} // namespace

namespace ProtocolFile {

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.sliced(lineStart, i - lineStart));
        // CR LF counts as one break: in "a\r\nb" the CR at 1 also skips the LF at 2, and the next
        // line starts at 3.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        lineStart = i + 1;
    }
    // Only text without a final break is left here; after "a\r\n" lineStart equals the size, 3,
    // and nothing is added.
    if (lineStart < text.size())
        lines.append(text.sliced(lineStart));
    return lines;
}

QStringList read(const QString& path, qint64 largestBytes) {
    RegularFile file(path);
    if (!file.open())
        throwFileError(path, file.errorString());
    if (file.size() > largestBytes)
        throwTooLarge(path, largestBytes);
    // One byte more than allowed tells a file that grew since it was opened.
    const QByteArray bytes = file.read(largestBytes + 1);
    // Checked before decoding, so that a failed read does not pass for a shorter protocol.
    if (!file.errorString().isEmpty())
        throwFileError(path, file.errorString());
    if (bytes.size() > largestBytes)
        throwTooLarge(path, largestBytes);
    return splitLines(Windows1252::decode(bytes));
}

QByteArray encode(const QStringList& lines) {
    const QString lineEnd = QStringLiteral("\r\n");
    // join sets breaks only between lines, so the last one needs its own. Without lines the text
    // stays empty instead of becoming a single blank line.
    return Windows1252::encode(lines.isEmpty() ? QString() : lines.join(lineEnd) + lineEnd);
}

void write(const QString& path, const QStringList& lines, Links links,
           const BeforeReplace& beforeReplace) {
    AtomicFile::replace(path, encode(lines), links, beforeReplace);
}

} // namespace ProtocolFile
