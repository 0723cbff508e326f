/*
 * Keeps numbered messages in memory and, given a path, in a line-based file that can rebuild them.
 * Opening replays the old records, replaces the file with a compact one and then appends to it.
 * Afterwards each change is made in memory first and then recorded, so the file follows the queue.
 */
#include "broker/Outbox.h"

#include "platform/AppendOnlyFile.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "platform/RegularFile.h"

#include <QFileInfo>
#include <QList>

namespace {

// Far beyond any race's protocol; a larger file is no outbox of ours.
constexpr qint64 largestFile = 256 * 1024 * 1024;

QByteArray readWhole(const QString& path) {
    // A dangling link counts as not existing, so it is asked for separately: only a path with
    // nothing at all there is an empty outbox.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {};
    RegularFile file(path);
    if (!file.open())
        throw EFileError(
            (path + QStringLiteral(": ") + file.errorString()).toLocal8Bit().toStdString());
    if (file.size() > largestFile)
        throw EFileError((path + QStringLiteral(": zu groß")).toLocal8Bit().toStdString());
    QByteArray text = file.read(largestFile);
    // Only the error text tells a failed read from an empty file; missed, it would let the
    // constructor overwrite messages that are still pending.
    if (!file.errorString().isEmpty())
        throw EFileError(
            (path + QStringLiteral(": ") + file.errorString()).toLocal8Bit().toStdString());
    return text;
}

// Can only turn `ok` from true to false, so several fields can share one flag.
QByteArray fromBase64(const QByteArray& text, bool& ok) {
    const auto decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    ok = ok && static_cast<bool>(decoded);
    return decoded.decoded;
}

} // namespace

// Replays the records in order and skips lines it cannot use. "S 7", "P 8 …", "P 9 …", "A 8" leave
// message 9 pending and 9 as the last number.
Outbox::Contents Outbox::Parse(const QByteArray& text) {
    Contents contents;
    const qsizetype end = text.lastIndexOf('\n') + 1; // a torn last line counts for nothing
    for (const QByteArray& line : text.left(end).split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        bool ok = fields.size() >= 2;
        const qint64 number = ok ? fields[1].toLongLong(&ok) : 0;
        if (!ok || number <= 0)
            continue;
        // Numbers must rise, so a repeated or older message is ignored and `pending` stays sorted,
        // which the acknowledgement below relies on.
        if (fields[0] == "P" && fields.size() == 4 && number > contents.lastSequence) {
            OutboxMessage message{.sequence = number,
                                  .topic = fromBase64(fields[2], ok),
                                  .payload = fromBase64(fields[3], ok)};
            if (!ok)
                continue;
            contents.pending.push_back(std::move(message));
            contents.lastSequence = number;
        } else if (fields[0] == "A" && fields.size() == 2) {
            // An acknowledgement covers every pending number up to its own; one for a message no
            // longer there removes nothing.
            while (!contents.pending.empty() && contents.pending.front().sequence <= number)
                contents.pending.pop_front();
        } else if (fields[0] == "S" && fields.size() == 2) {
            contents.lastSequence = std::max(contents.lastSequence, number);
        }
    }
    return contents;
}

QByteArray Outbox::Record(const OutboxMessage& message) {
    return "P " + QByteArray::number(message.sequence) + ' ' + message.topic.toBase64() + ' ' +
           message.payload.toBase64() + '\n';
}

Outbox::Outbox(QString path) : path_(std::move(path)) {
    if (path_.isEmpty())
        return;
    // If reading throws, nothing has been written yet and the old file stays as it was.
    Contents contents = Parse(readWhole(path_));
    pending_ = std::move(contents.pending);
    lastSequence_ = contents.lastSequence;
    // Written afresh, so the file holds no more than what is pending.
    QByteArray fresh = "S " + QByteArray::number(lastSequence_) + '\n';
    for (const OutboxMessage& message : pending_)
        fresh += Record(message);
    AtomicFile::replace(path_, fresh, AtomicFile::Links::Refuse);
    // Opened only after the replacement, so that appends go to the new file.
    file_ = std::make_unique<AppendOnlyFile>(path_);
}

Outbox::~Outbox() = default;

void Outbox::append(const QByteArray& topic, const QByteArray& payload) {
    pending_.push_back(
        OutboxMessage{.sequence = ++lastSequence_, .topic = topic, .payload = payload});
    if (file_)
        file_->append(Record(pending_.back()));
}

void Outbox::sync() {
    if (file_)
        file_->sync();
}

void Outbox::acknowledgeFirst() {
    // Needs a pending message: front() of an empty deque is undefined. The number is taken before
    // the message is removed.
    const qint64 number = pending_.front().sequence;
    pending_.pop_front();
    // Lost in a power cut, an acknowledgement costs one message sent twice, which
    // the subscriber drops by its number: not worth a sync of its own.
    if (file_)
        file_->append("A " + QByteArray::number(number) + '\n');
}
