#pragma once

#include "live/LiveFeed.h"
#include "web/LiveWebServer.h"

#include <QAbstractHttpServer>
#include <QPointer>
#include <atomic>
#include <memory>
#include <vector>

class ConnectionGate;
class QWebSocket;

// The server itself, on its own thread: answers GET requests for the page's files and
// the live state, and pushes every update to the WebSocket clients of "/live". Every
// answer carries a Content-Security-Policy and nosniff; every other method is refused.
class LiveHttpServer final : public QAbstractHttpServer {
    Q_OBJECT
public:
    LiveHttpServer(const TickCounter& ticks, const LiveWebLimits& limits,
                   std::atomic<int>& connectionCount, QObject* parent = nullptr);
    ~LiveHttpServer() override;

    // Listens anew, dropping the clients of before; returns why it could not, or empty.
    QString start(const QHostAddress& address, int port);
    void stop();
    int port() const;

    // Numbers the update's lines and sends them, then the new snapshot, to every client.
    void publish(const LiveUpdate& update);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Client {
        std::unique_ptr<QWebSocket> webSocket;
        QPointer<QTcpSocket> transport;
    };

    void acceptWebSockets();
    QByteArray snapshotMessage() const;
    QByteArray linesAfter(const QHttpServerRequest& request) const;
    // Sends, then drops a client that does not read what it was sent.
    void send(Client& client, const QString& message);
    void dropGoneClients();

    const TickCounter& ticks_;
    const LiveWebLimits limits_;
    std::atomic<int>& connectionCount_;
    LiveFeed feed_;
    ConnectionGate* gate_ = nullptr;
    std::vector<Client> clients_;
};
