#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <memory>

class AppendOnlyFile;

// One message for the broker, numbered in the order it was given.
struct OutboxMessage {
    qint64 sequence = 0;
    QByteArray topic;
    QByteArray payload;

    bool operator==(const OutboxMessage&) const = default;
};

// The messages not yet acknowledged by the broker, kept in a file that only grows, so
// that neither a broker away for hours nor a killed program loses one. A message is
// written to the file before it may be sent and is taken off once the broker has
// acknowledged it; after a restart, what was not acknowledged is sent again, in order.
// The numbering goes on from the file across restarts, so a subscriber recognises a
// message it has already seen by its number.
//
// The file holds one record a line: "P <number> <topic> <payload>" (topic and payload
// in Base64) for a message, "A <number>" once it was acknowledged, "S <number>" for
// the last number given when the file was last written afresh. A last line without
// its line break (a power cut in the middle of a write) is dropped on opening.
// Not thread-safe: the caller guards it.
class Outbox {
public:
    // Reads the file and writes it afresh with what is still pending. Throws
    // EFileError when the file cannot be read or written. An empty path keeps the
    // messages in memory only.
    explicit Outbox(QString path);
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    qint64 nextSequence() const { return lastSequence_ + 1; }
    // Appends the message (numbered nextSequence()) to the file and to what is
    // pending. The message stays pending even when the file refuses it (the
    // EFileError is thrown after): it is then lost only if the program ends before
    // the broker took it.
    void append(const QByteArray& topic, const QByteArray& payload);
    // Puts what was appended on the disk; may run on another thread than append()
    // when the caller keeps append() out meanwhile.
    void sync();
    // The oldest pending message is acknowledged.
    void acknowledgeFirst();

    const std::deque<OutboxMessage>& pending() const { return pending_; }
    const QString& path() const { return path_; }

    // The file's contents as read: what was pending in it, and the last number given.
    struct Contents {
        std::deque<OutboxMessage> pending;
        qint64 lastSequence = 0;
    };
    static Contents Parse(const QByteArray& text);
    static QByteArray Record(const OutboxMessage& message);

private:
    QString path_;
    std::deque<OutboxMessage> pending_;
    qint64 lastSequence_ = 0;
    std::unique_ptr<AppendOnlyFile> file_;
};
