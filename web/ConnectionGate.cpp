/*
 * Accepts TCP connections for the HTTP server and holds a table entry for each admitted one, keyed
 * by its socket pointer. A new socket passes the limits, gets an idle timer and its slots, and
 * only then joins the pending connections; later each request is charged to its budget, and an
 * upgrade to WebSocket frees it from the timer and the size check. The shared connection count is
 * rewritten from the table's size wherever entries are added or removed.
 */
#include "web/ConnectionGate.h"

#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

ConnectionGate::ConnectionGate(const LiveWebLimits& limits, std::atomic<int>& connectionCount,
                               QObject* parent)
    : QTcpServer(parent), limits_(limits), connectionCount_(connectionCount) {
    clock_.start();
}

ConnectionGate::~ConnectionGate() {
    closeAll();
}

// A destroyed socket leaves its entry's QPointer null while the raw key dangles, so this runs
// before any loop that dereferences the keys.
void ConnectionGate::prune() {
    std::erase_if(connections_, [](const auto& entry) { return entry.second.socket.isNull(); });
    connectionCount_.store(static_cast<int>(connections_.size()));
}

bool ConnectionGate::admits(const QHostAddress& peer) {
    prune();
    // The new socket is not in the table yet: with a limit of 4, four entries refuse the fifth.
    if (static_cast<int>(connections_.size()) >= limits_.maxConnections)
        return false;
    const auto fromPeer =
        std::count_if(connections_.begin(), connections_.end(),
                      [&](const auto& c) { return c.first->peerAddress() == peer; });
    return fromPeer < limits_.maxConnectionsPerAddress;
}

void ConnectionGate::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    // The descriptor must be set first, as the peer address is unknown until then.
    if (!socket->setSocketDescriptor(descriptor) || !admits(socket->peerAddress())) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->setInterval(limits_.idleMilliseconds);
    // Also ends a connection whose request the parser refused: it lets go of the socket
    // and all its signals then, but not of this timer.
    connect(idle, &QTimer::timeout, this, [this, socket] {
        // Deletion is deferred because the timer whose signal runs this is a child of the socket.
        socket->abort();
        forget(socket);
        socket->deleteLater();
    });
    idle->start();
    connections_.emplace(
        socket, Connection{.socket = socket,
                           .budget = RequestBudget(limits_.requestBurst, limits_.requestsPerSecond,
                                                   clock_.elapsed()),
                           .idle = idle,
                           .upgraded = false,
                           .requestBytes = 0,
                           .refused = false});
    // Connected before the HTTP server's own reader, so it sees every chunk first.
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { watchRequestSize(socket); });
    connectionCount_.store(static_cast<int>(connections_.size()));
    connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
    // An HTTP connection ends with its socket; a WebSocket's socket belongs to it.
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        const auto found = connections_.find(socket);
        if (found != connections_.end() && !found->second.upgraded)
            socket->deleteLater();
    });
    // Last, so that the entry and the slots above are in place before the HTTP server gets the
    // socket.
    addPendingConnection(socket);
}

// The HTTP server's parser keeps a request's headers as long as they come; a request
// larger than the bound is answered and its connection closed before it gets there.
void ConnectionGate::watchRequestSize(QTcpSocket* socket) {
    const auto found = connections_.find(socket);
    if (found == connections_.end() || found->second.upgraded)
        return;
    Connection& connection = found->second;
    if (!connection.refused) {
        connection.requestBytes += socket->bytesAvailable();
        if (connection.requestBytes <= limits_.maxRequestBytes)
            return;
        connection.refused = true;
        // The body is 18 bytes: 16 characters and a line feed, with the ß taking two bytes in
        // UTF-8.
        socket->write("HTTP/1.1 431 Request Header Fields Too Large\r\n"
                      "Content-Type: text/plain; charset=utf-8\r\n"
                      "X-Content-Type-Options: nosniff\r\n"
                      "Content-Length: 18\r\nConnection: close\r\n\r\n"
                      "Anfrage zu gro\xc3\x9f.\n");
        socket->disconnectFromHost();
    }
    // Empties the buffer so that the reader connected after this slot finds nothing to parse;
    // later chunks of a refused connection end here too.
    socket->readAll();
}

void ConnectionGate::forget(QTcpSocket* socket) {
    connections_.erase(socket);
    connectionCount_.store(static_cast<int>(connections_.size()));
}

bool ConnectionGate::takeRequest(QTcpSocket* socket) {
    const auto found = connections_.find(socket);
    if (found == connections_.end())
        return false;
    found->second.idle->start();
    // The size bound applies per request, not to the whole life of the connection.
    found->second.requestBytes = 0;
    return found->second.budget.take(clock_.elapsed());
}

QTcpSocket* ConnectionGate::upgraded(const QHostAddress& peer, quint16 peerPort) {
    prune();
    for (auto& [socket, connection] : connections_) {
        if (socket->peerPort() == peerPort && socket->peerAddress() == peer) {
            connection.upgraded = true;
            connection.idle->stop();
            return socket;
        }
    }
    return nullptr;
}

void ConnectionGate::closeAll() {
    close();
    prune();
    // An abort runs slots at once, so the keys are copied first and the loop does not depend on
    // the map.
    std::vector<QTcpSocket*> sockets;
    for (const auto& entry : connections_)
        sockets.push_back(entry.first);
    for (QTcpSocket* socket : sockets)
        socket->abort();
}
