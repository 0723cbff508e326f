#include "protocol/format/ProtocolFile.h"

#include "platform/Errors.h"
#include "platform/SystemErrorText.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QFile>

namespace {

[[noreturn]] void throwFileError(const QString& path, const QString& reason) {
    const QString message = QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                            SystemErrorText::germanReason(reason);
    throw EFileError(message.toLocal8Bit().toStdString());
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
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        lineStart = i + 1;
    }
    if (lineStart < text.size())
        lines.append(text.sliced(lineStart));
    return lines;
}

QStringList read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throwFileError(path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throwFileError(path, file.errorString());
    return splitLines(Windows1252::decode(bytes));
}

QByteArray encode(const QStringList& lines) {
    const QString lineEnd = QStringLiteral("\r\n");
    return Windows1252::encode(lines.isEmpty() ? QString() : lines.join(lineEnd) + lineEnd);
}

void write(const QString& path, const QStringList& lines, Links links,
           const BeforeReplace& beforeReplace) {
    AtomicFile::replace(path, encode(lines), links, beforeReplace);
}

} // namespace ProtocolFile
