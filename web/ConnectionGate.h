#pragma once

#include "web/LiveWebServer.h"
#include "web/RequestBudget.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <atomic>
#include <unordered_map>

class QTcpSocket;
class QTimer;

// The listening socket with the server's limits on connections: refuses a connection
// beyond the limits at once, gives each one a budget of requests, and closes an HTTP
// connection that has asked nothing for a while. Lives on the server's thread.
class ConnectionGate final : public QTcpServer {
    Q_OBJECT
public:
    ConnectionGate(const LiveWebLimits& limits, std::atomic<int>& connectionCount, QObject* parent);
    ~ConnectionGate() override;

    // Takes one request from the connection's budget and starts its idle time anew;
    // false when the budget is spent.
    bool takeRequest(QTcpSocket* socket);
    // The connection became a WebSocket: it stays open while it reads what it is sent.
    // Returns its socket, nothing for one this gate does not know.
    QTcpSocket* upgraded(const QHostAddress& peer, quint16 peerPort);
    // Drops every connection.
    void closeAll();
    // Forgets the connections whose socket is gone.
    void prune();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Connection {
        // A WebSocket takes its socket over with every signal of it, its end too.
        QPointer<QTcpSocket> socket;
        RequestBudget budget;
        QTimer* idle = nullptr;
        bool upgraded = false;
        // What came in since the last request was answered.
        qint64 requestBytes = 0;
        bool refused = false;
    };

    bool admits(const QHostAddress& peer);
    void forget(QTcpSocket* socket);
    void watchRequestSize(QTcpSocket* socket);

    const LiveWebLimits limits_;
    std::atomic<int>& connectionCount_;
    QElapsedTimer clock_;
    std::unordered_map<QTcpSocket*, Connection> connections_;
};
