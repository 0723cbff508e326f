/*
 * Talks HTTP to a local server over a blocking socket. An exchange writes the request, then
 * gathers bytes in a buffer until a whole answer can be cut from its front, the connection ends or
 * the deadline passes. Bytes beyond that answer stay buffered for the next exchange on the same
 * connection.
 */
#include "WebClient.h"

#include <QDeadlineTimer>
#include <QTest>

namespace {
constexpr int waitMs = 10000;
}

QByteArray HttpAnswer::header(const QByteArray& name) const {
    for (const QByteArray& line : headers.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // The status line has no colon before its text and is passed over; trimming also drops the
        // '\r' that splitting at '\n' leaves. The first of several equal names wins.
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

RawHttpConnection::RawHttpConnection(quint16 port) {
    socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
    socket_.waitForConnected(waitMs);
}

std::optional<HttpAnswer> RawHttpConnection::takeAnswer() {
    const qsizetype end = received_.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    HttpAnswer answer;
    answer.headers = received_.left(end);
    const QList<QByteArray> statusLine =
        answer.headers.left(answer.headers.indexOf('\r')).split(' ');
    answer.status = statusLine.size() > 1 ? statusLine[1].toInt() : -1;
    // Without the header this is 0, so the answer ends at the blank line. Until the body is
    // complete nothing leaves the buffer, and the next call parses it from the start again.
    const qsizetype length = answer.header("Content-Length").toLongLong();
    if (received_.size() < end + 4 + length)
        return std::nullopt;
    answer.body = received_.mid(end + 4, length);
    received_.remove(0, end + 4 + length);
    return answer;
}

HttpAnswer RawHttpConnection::exchange(const QByteArray& request) {
    socket_.write(request);
    const QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        // Tried before any wait, as an earlier read may already have brought this answer.
        if (auto answer = takeAnswer())
            return *answer;
        if (socket_.state() != QAbstractSocket::ConnectedState && socket_.bytesAvailable() == 0)
            break;
        if (!socket_.waitForReadyRead(100) && socket_.state() != QAbstractSocket::ConnectedState)
            continue;
        received_ += socket_.readAll();
    }
    received_ += socket_.readAll();
    if (auto answer = takeAnswer())
        return *answer;
    return {};
}

bool RawHttpConnection::closedByServer() {
    const QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        if (socket_.state() == QAbstractSocket::UnconnectedState)
            return true;
        socket_.waitForReadyRead(50);
        // Dropped, not buffered: an answer arriving here can't be taken by a later exchange.
        socket_.readAll();
    }
    return false;
}

QByteArray GetRequest(const QByteArray& target, const QByteArray& method) {
    return method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

HttpAnswer Fetch(quint16 port, const QByteArray& target, const QByteArray& method) {
    RawHttpConnection connection(port);
    return connection.exchange(GetRequest(target, method));
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Tested before the deadline, so a condition that comes true during the last wait still
    // counts.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}
