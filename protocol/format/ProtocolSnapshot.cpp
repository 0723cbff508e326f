/*
 * Converts protocol text between pieces and lines; the line being collected is carried from one
 * piece to the next, so piece boundaries never split it.
 */
#include "protocol/format/ProtocolSnapshot.h"

#include <utility>

namespace {

bool isLineBreak(QChar c) {
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

} // namespace

QStringList LinesOfSnapshot(const ProtocolSnapshot& snapshot) {
    QStringList lines;
    QString current; // a line may run across pieces
    for (const QString& piece : snapshot) {
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < piece.size(); ++i) {
            if (!isLineBreak(piece.at(i)))
                continue;
            current.append(QStringView(piece).sliced(lineStart, i - lineStart));
            lines.append(std::exchange(current, QString()));
            lineStart = i + 1;
        }
        current.append(QStringView(piece).sliced(lineStart));
    }
    // Text after the last separator still counts as a line; a closing separator adds no empty one.
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

ProtocolSnapshot SnapshotOfLines(const QStringList& lines) {
    if (lines.isEmpty())
        return {};
    // The closing separator keeps a trailing empty line: "a" and "" are joined with two separators
    // and read back as two lines.
    return {lines.join(QChar::ParagraphSeparator) + QChar::ParagraphSeparator};
}
