/*
 * Plays the audience of the live page within one process and judges what each client received.
 * Socket clients and polling clients both feed parsed line objects into a ReceivedLines, so one
 * set of checks covers both kinds. RunLiveClients creates them under one owner, pumps the event
 * loop until they are connected and later until they have the last line, and only then checks
 * order, texts and failures. Everything runs on the event loop of the calling thread, so nothing
 * arrives unless that loop is pumped.
 */
#include "LiveClients.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {

QJsonObject jsonOf(const QByteArray& bytes) {
    return QJsonDocument::fromJson(bytes).object();
}

void say(const QString& text) {
    std::printf("%s\n", qPrintable(text));
    // Standard output into a pipe is buffered in blocks; without the flush the parent process
    // would wait for a "ready" still held here.
    std::fflush(stdout);
}

} // namespace

void ReceivedLines::take(const QJsonObject& line) {
    seqs.push_back(line[QStringLiteral("seq")].toInteger());
    texts.push_back(line[QStringLiteral("text")].toString());
}

QString ReceivedLines::gapOrDisorder(qint64 count) const {
    if (static_cast<qint64>(seqs.size()) != count)
        return QStringLiteral("%1 lines instead of %2").arg(seqs.size()).arg(count);
    for (std::size_t i = 0; i < seqs.size(); ++i) {
        // Numbers start at 1, so index 0 must hold 1. With the right count, a line got twice or a
        // swap shows here: 1, 2, 2 fails at index 2, which expects 3.
        if (seqs[i] != static_cast<qint64>(i) + 1)
            return QStringLiteral("line %1 came as number %2").arg(i + 1).arg(seqs[i]);
    }
    return {};
}

QByteArray ReceivedLines::hash() const {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& text : texts) {
        hash.addData(text.toUtf8());
        // The newline marks where each text ends, so "ab", "c" and "a", "bc" hash differently. The
        // race's own hash over the program's lines must be built the same way.
        hash.addData(QByteArrayView("\n"));
    }
    return hash.result().toHex();
}

SocketClient::SocketClient(quint16 port, QObject* parent) : QObject(parent) {
    connect(&socket_, &QWebSocket::connected, this, [this] { connected_ = true; });
    connect(&socket_, &QWebSocket::textMessageReceived, this, [this](const QString& message) {
        // Snapshots are many times larger than lines: only lines are parsed, known by
        // their last key (compact JSON writes the keys in order).
        if (message.endsWith(QLatin1String("\"type\":\"line\"}")))
            lines_.take(jsonOf(message.toUtf8()));
    });
    socket_.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live?since=0").arg(port)));
}

PollingClient::PollingClient(quint16 port, int intervalMs, QObject* parent) : QObject(parent) {
    // Single shot: read() starts the next wait once an answer is complete, so requests never
    // overlap on the connection.
    next_.setSingleShot(true);
    next_.setInterval(intervalMs);
    connect(&next_, &QTimer::timeout, this, &PollingClient::ask);
    connect(&socket_, &QTcpSocket::connected, this, &PollingClient::ask);
    connect(&socket_, &QTcpSocket::readyRead, this, &PollingClient::read);
    connect(&socket_, &QTcpSocket::disconnected, this, [this] { ++failures_; });
    socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
}

void PollingClient::ask() {
    socket_.write(QStringLiteral("GET /lines.json?since=%1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
                      .arg(lines_.last())
                      .toLatin1());
}

void PollingClient::read() {
    // An answer may arrive in several pieces, so bytes gather here until the head and then the
    // whole body are present.
    received_ += socket_.readAll();
    const qsizetype headEnd = received_.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    // Header names may come in any case; lowering the head lets the searches below use one
    // spelling.
    const QByteArray head = received_.left(headEnd).toLower();
    const qsizetype lengthAt = head.indexOf("content-length:");
    // Without a length the end of the body is unknown. The timer is not started again on this
    // path.
    if (lengthAt < 0) {
        ++failures_;
        return;
    }
    const qsizetype length = head.mid(lengthAt + 15, head.indexOf('\r', lengthAt) - lengthAt - 15)
                                 .trimmed()
                                 .toLongLong();
    // The 4 is the blank line "\r\n\r\n": with the head ending at 100 and a length of 42, 146
    // bytes are needed.
    if (received_.size() < headEnd + 4 + length)
        return;
    if (!head.startsWith("http/1.1 200"))
        ++failures_;
    const QJsonObject answer = jsonOf(received_.mid(headEnd + 4, length));
    // Removes exactly this answer, so the next one is parsed from its own first byte.
    received_.remove(0, headEnd + 4 + length);
    for (const QJsonValue line : answer[QStringLiteral("lines")].toArray())
        lines_.take(line.toObject());
    next_.start();
}

int RunLiveClients(quint16 port, int socketClients, int pollingClients, qint64 lines) {
    // Deletes the clients on return; the plain pointers below, and those into their lines, hold
    // until then.
    QObject owner;
    std::vector<SocketClient*> sockets;
    std::vector<PollingClient*> pollers;
    for (int i = 0; i < socketClients; ++i)
        sockets.push_back(new SocketClient(port, &owner));
    for (int i = 0; i < pollingClients; ++i)
        pollers.push_back(new PollingClient(port, 200, &owner));

    QElapsedTimer waited;
    waited.start();
    const auto runUntil = [&](const auto& condition, qint64 timeoutMs) {
        // The 50 ms limit wakes the loop even when no event comes, so that the timeout is noticed.
        // Time counts from the last start of `waited`, which is why it is restarted after "ready".
        while (!condition() && waited.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return condition();
    };
    if (!runUntil([&] { return std::ranges::all_of(sockets, &SocketClient::connected); }, 30'000)) {
        say(QStringLiteral("FAIL not every WebSocket opened within 30 s"));
        return 1;
    }
    say(QStringLiteral("ready"));
    waited.restart();
    const auto allHaveEveryLine = [&] {
        // Compares only the last number, which is cheap enough for each pass of the loop; gaps
        // before it are found afterwards by gapOrDisorder.
        return std::ranges::all_of(sockets, [&](auto* c) { return c->lines().last() >= lines; }) &&
               std::ranges::all_of(pollers, [&](auto* c) { return c->lines().last() >= lines; });
    };
    const bool complete = runUntil(allHaveEveryLine, 120'000);
    const qint64 tookMs = waited.elapsed();

    std::vector<const ReceivedLines*> received;
    for (const SocketClient* client : sockets)
        received.push_back(&client->lines());
    for (const PollingClient* client : pollers)
        received.push_back(&client->lines());
    const QByteArray expected = received.front()->hash();
    // Sockets were added first, so the index tells the kind: with 300 sockets, client 300 is the
    // first poller.
    for (std::size_t i = 0; i < received.size(); ++i) {
        const QString kind =
            i < sockets.size() ? QStringLiteral("WebSocket") : QStringLiteral("polling");
        if (const QString fault = received[i]->gapOrDisorder(lines);
            !complete || !fault.isEmpty()) {
            say(QStringLiteral("FAIL %1 client %2: %3").arg(kind).arg(i).arg(fault));
            return 1;
        }
        if (received[i]->hash() != expected) {
            say(QStringLiteral("FAIL %1 client %2 got other texts than client 0").arg(kind).arg(i));
            return 1;
        }
    }
    for (const PollingClient* client : pollers) {
        if (client->failures() != 0) {
            say(QStringLiteral("FAIL a polling client was refused or lost %1 times")
                    .arg(client->failures()));
            return 1;
        }
    }
    say(QStringLiteral("done %1 %2").arg(QString::fromLatin1(expected)).arg(tookMs));
    return 0;
}
