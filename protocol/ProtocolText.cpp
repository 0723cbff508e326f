/*
 * Mirrors a document's raw text in a list of string pieces, so that the old text is still at hand
 * when the document reports a change. Each notice goes to follow(), which cuts the removed range
 * out of the pieces, reads the added range from the document and inserts it. When the lengths do
 * not add up, the mirror is rebuilt whole and retaken() is emitted instead of changed().
 */
#include "protocol/ProtocolText.h"

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

// Small enough that copying one piece costs microseconds, large enough that a long
// day's protocol is a few hundred pieces.
constexpr qsizetype pieceSize = 16 * 1024;

} // namespace

ProtocolText::ProtocolText(QTextDocument& document) : document_(document) {
    resynchronise();
    connect(&document_, &QTextDocument::contentsChange, this, &ProtocolText::follow);
}

// Example: replacing 5 characters by 8 may be reported as 6 removed and 9 added, closing separator
// included. The clamps give 5 and 8, and 5 - 5 + 8 matches the document's 8.
void ProtocolText::follow(int position, int charsRemoved, int charsAdded) {
    // The document counts one closing separator beyond its raw text; a change that
    // reaches it is reported with that separator included.
    const qsizetype documentSize = document_.characterCount() - 1;
    const qsizetype removed = std::min<qsizetype>(charsRemoved, size() - position);
    const qsizetype added = std::min<qsizetype>(charsAdded, documentSize - position);
    if (position < 0 || removed < 0 || added < 0 || size() - removed + added != documentSize) {
        resynchronise();
        emit retaken();
        return;
    }
    // The document already holds the new text, so the removed part can come only from the pieces,
    // and has to be read before remove().
    const QString removedText = textAt(position, removed);
    remove(position, removed);
    QTextCursor range(&document_);
    range.setPosition(position);
    range.setPosition(static_cast<int>(position + added), QTextCursor::KeepAnchor);
    const QString addedText = range.selectedText();
    insert(position, addedText);
    if (!removedText.isEmpty() || !addedText.isEmpty())
        emit changed(position, removedText, addedText);
}

void ProtocolText::resynchronise() {
    pieces_.clear();
    insert(0, document_.toRawText());
}

// Skips whole pieces until the position falls inside one, then collects across the borders. With
// two pieces of 16384, position 16380 and count 10 take 4 characters from the first and 6 from the
// second.
QString ProtocolText::textAt(qsizetype position, qsizetype count) const {
    QString text;
    for (const QString& piece : pieces_) {
        if (count <= 0)
            break;
        if (position >= piece.size()) {
            position -= piece.size();
            continue;
        }
        const qsizetype taken = std::min(count, piece.size() - position);
        text += QStringView(piece).sliced(position, taken);
        count -= taken;
        position = 0;
    }
    return text;
}

void ProtocolText::remove(qsizetype position, qsizetype count) {
    auto piece = pieces_.begin();
    while (count > 0 && piece != pieces_.end()) {
        if (position >= piece->size()) {
            position -= piece->size();
            ++piece;
            continue;
        }
        const qsizetype taken = std::min(count, piece->size() - position);
        piece->remove(position, taken);
        count -= taken;
        position = 0;
        // Emptied pieces are dropped; erase() already returns the next one.
        piece = piece->isEmpty() ? pieces_.erase(piece) : piece + 1;
    }
}

void ProtocolText::insert(qsizetype position, const QString& text) {
    if (text.isEmpty())
        return;
    auto piece = pieces_.begin();
    // The strict comparison lets text at a border join the end of the earlier piece, unless that
    // piece is full.
    while (piece != pieces_.end() && position > piece->size()) {
        position -= piece->size();
        ++piece;
    }
    if (piece == pieces_.end()) {
        piece = pieces_.insert(piece, QString());
        position = 0;
    } else if (position == piece->size() && piece->size() >= pieceSize) {
        piece = pieces_.insert(piece + 1, QString()); // a full piece is not copied again
        position = 0;
    }
    piece->insert(position, text);
    // Split an overlong piece so that a later change copies little.
    if (piece->size() > 2 * pieceSize) {
        const QString whole = std::move(*piece);
        // Taken as an index because erase() invalidates the iterator.
        const auto index = piece - pieces_.begin();
        pieces_.erase(piece);
        Snapshot parts;
        for (qsizetype start = 0; start < whole.size(); start += pieceSize)
            parts.push_back(whole.mid(start, pieceSize));
        pieces_.insert(pieces_.begin() + index, parts.begin(), parts.end());
    }
}

qsizetype ProtocolText::size() const {
    qsizetype total = 0;
    for (const QString& piece : pieces_)
        total += piece.size();
    return total;
}
