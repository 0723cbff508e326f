#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTcpSocket>
#include <functional>
#include <optional>

// A plain HTTP client that sends exactly the bytes a test gives, hostile ones too, and
// reads one response back (or learns that the server closed the connection).
struct HttpAnswer {
    int status = 0; // 0 when the connection closed without an answer
    QByteArray headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const;
};

class RawHttpConnection {
public:
    explicit RawHttpConnection(quint16 port);
    bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    // Sends the bytes and reads one answer.
    HttpAnswer exchange(const QByteArray& request);
    // Whether the server closes the connection within a few seconds.
    bool closedByServer();
    QTcpSocket& socket() { return socket_; }

private:
    std::optional<HttpAnswer> takeAnswer();
    QTcpSocket socket_;
    QByteArray received_;
};

QByteArray GetRequest(const QByteArray& target, const QByteArray& method = "GET");
// One request on a connection of its own.
HttpAnswer Fetch(quint16 port, const QByteArray& target, const QByteArray& method = "GET");

// Runs the event loop until the condition holds, at most `timeoutMs`; whether it held.
// For what a real socket or the server's thread brings, never for the program's time.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);
