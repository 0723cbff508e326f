/*
 * Offers the live feed on one port in two ways: as answers to GET requests and as messages pushed
 * to WebSocket clients. A started ConnectionGate passes its connections to handleRequest, which
 * charges the request to the gate before it picks an answer; WebSocket handshakes go on to
 * acceptWebSockets, which adds the accepted ones to clients_. publish() stores an update in feed_
 * and then sends the new lines and a snapshot to those clients. Both ways read the same feed_, so
 * a sequence number from one is valid in the other.
 */
#include "web/LiveHttpServer.h"

#include "platform/TickCounter.h"
#include "web/ConnectionGate.h"
#include "web/WebResources.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>
#include <algorithm>

namespace {

using Status = QHttpServerResponder::StatusCode;

const QString liveSocketPath = QStringLiteral("/live");

// Only the program's own files and its WebSocket; no frames, no forms, no plugins.
constexpr char contentSecurityPolicy[] =
    "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self'; "
    "connect-src 'self' ws: wss:; base-uri 'none'; form-action 'none'; "
    "frame-ancestors 'none'; object-src 'none'";

// Every answer, whatever its status, with the same headers of protection.
void respond(QHttpServerResponder& responder, Status status, const QByteArray& contentType,
             const QByteArray& body, bool cacheable = false) {
    // The responder writes in call order, so the headers that depend on the status must come
    // before the body.
    responder.writeStatusLine(status);
    responder.writeHeader("Content-Type", contentType);
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    responder.writeHeader("Content-Security-Policy", contentSecurityPolicy);
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    responder.writeHeader("Referrer-Policy", "no-referrer");
    responder.writeHeader("X-Frame-Options", "DENY");
    responder.writeHeader("Cache-Control", cacheable ? "max-age=60" : "no-store");
    if (status == Status::MethodNotAllowed)
        responder.writeHeader("Allow", "GET");
    if (status == Status::TooManyRequests)
        responder.writeHeader("Retry-After", "1");
    responder.writeBody(body);
}

bool asksForWebSocket(const QHttpServerRequest& request) {
    const auto headers = request.headers();
    return std::any_of(headers.begin(), headers.end(), [](const auto& header) {
        // The whole value must match, so a list such as "websocket, h2c" does not count.
        return header.first.compare("upgrade", Qt::CaseInsensitive) == 0 &&
               header.second.trimmed().compare("websocket", Qt::CaseInsensitive) == 0;
    });
}

void respondText(QHttpServerResponder& responder, Status status, const char* text) {
    respond(responder, status, "text/plain; charset=utf-8", QByteArray(text) + '\n');
}

// The causes an operator can remedy in German; anything else as the system says it.
QString whyNotListening(const QTcpServer& server) {
    switch (server.serverError()) {
    case QAbstractSocket::AddressInUseError:
        return QStringLiteral("Der Port ist schon von einem anderen Programm belegt.");
    case QAbstractSocket::SocketAddressNotAvailableError:
        return QStringLiteral("Die Adresse gehört keiner Netzwerkverbindung dieses Rechners.");
    case QAbstractSocket::SocketAccessError:
        return QStringLiteral("Ports unter 1024 darf nur der Systemverwalter öffnen.");
    default:
        return server.errorString();
    }
}

} // namespace

LiveHttpServer::LiveHttpServer(const TickCounter& ticks, const LiveWebLimits& limits,
                               std::atomic<int>& connectionCount, QObject* parent)
    : QAbstractHttpServer(parent), ticks_(ticks), limits_(limits),
      connectionCount_(connectionCount) {
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this,
            &LiveHttpServer::acceptWebSockets);
}

LiveHttpServer::~LiveHttpServer() {
    stop();
}

QString LiveHttpServer::start(const QHostAddress& address, int port) {
    // Frees the old port first, so a restart on the same port can succeed; if listening then
    // fails, the server stays stopped.
    stop();
    // Held by a unique_ptr so that the failure path below deletes it after its error text has been
    // read.
    auto gate = std::make_unique<ConnectionGate>(limits_, connectionCount_, nullptr);
    gate->setMaxPendingConnections(64);
    // The range is checked before the cast, which would turn 65536 into 0, and with port 0 the
    // system picks a free one.
    if (port < 0 || port > 65535 ||
        !gate->listen(address.isNull() ? QHostAddress(QHostAddress::Any) : address,
                      static_cast<quint16>(port)))
        return QStringLiteral("Der Webserver kann nicht an %1:%2 lauschen: %3")
            .arg(address.isNull() ? QStringLiteral("alle Adressen") : address.toString())
            .arg(port)
            .arg(whyNotListening(*gate));
    gate_ = gate.release();
    bind(gate_);
    return {};
}

void LiveHttpServer::stop() {
    // Clients go first, while the gate and the sockets it accepted still exist.
    clients_.clear();
    if (gate_) {
        gate_->closeAll();
        delete gate_;
        gate_ = nullptr;
    }
    // Written last, since closeAll() stores the number of entries still in the gate's table.
    connectionCount_.store(0);
}

int LiveHttpServer::port() const {
    return gate_ ? gate_->serverPort() : 0;
}

bool LiveHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    QHttpServerResponder responder = makeResponder(request, socket);
    const QString path = request.url().path();
    // The budget is charged before anything else, so refused methods, unknown paths and WebSocket
    // handshakes cost a request too.
    if (!gate_ || !gate_->takeRequest(socket)) {
        respondText(responder, Status::TooManyRequests, "Zu viele Anfragen.");
    } else if (request.method() == QHttpServerRequest::Method::Get && asksForWebSocket(request)) {
        // Answered by the WebSocket handshake that follows; acceptWebSockets takes it.
    } else if (request.method() != QHttpServerRequest::Method::Get) {
        respondText(responder, Status::MethodNotAllowed, "Nur Lesen (GET) ist erlaubt.");
    } else if (path == QStringLiteral("/live.json")) {
        respond(responder, Status::Ok, "application/json", snapshotMessage());
    } else if (path == QStringLiteral("/lines.json")) {
        respond(responder, Status::Ok, "application/json", linesAfter(request));
    } else if (path == liveSocketPath) {
        // Reached by a plain GET on this path; a handshake was caught above, whatever its path.
        respondText(responder, Status::UpgradeRequired, "Nur als WebSocket.");
    } else if (const auto resource = FindWebResource(path)) {
        respond(responder, Status::Ok, resource->contentType, resource->body, true);
    } else {
        respondText(responder, Status::NotFound, "Nicht gefunden.");
    }
    // Answers a client does not read pile up in the write buffer; beyond the bound the connection
    // is cut.
    if (socket->bytesToWrite() > limits_.maxPendingBytes)
        socket->abort();
    return true;
}

void LiveHttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    QHttpServerResponder responder = makeResponder(request, socket);
    respondText(responder, Status::NotFound, "Nicht gefunden.");
}

QByteArray LiveHttpServer::snapshotMessage() const {
    return LiveSnapshotMessage(feed_.snapshot(), feed_.lastSeq(), ticks_.now());
}

// {"seq":N,"lines":[...]} with the lines after ?since=, or {"seq":N,"reset":true} when
// they are no longer kept: the reader takes /live.json again.
QByteArray LiveHttpServer::linesAfter(const QHttpServerRequest& request) const {
    bool valid = false;
    const qulonglong since =
        request.query().queryItemValue(QStringLiteral("since")).toULongLong(&valid);
    QJsonObject answer{{QStringLiteral("seq"), static_cast<qint64>(feed_.lastSeq())}};
    // A missing or malformed number, such as ?since=abc, leads to a reset just as lines no longer
    // kept do; an empty list is still sent as an empty array.
    const auto lines = valid ? feed_.linesAfter(since) : std::nullopt;
    if (!lines) {
        answer.insert(QStringLiteral("reset"), true);
    } else {
        QJsonArray array;
        for (const NumberedLine& line : *lines)
            array.append(ProtocolLineJson(line.seq, line.text));
        answer.insert(QStringLiteral("lines"), array);
    }
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

void LiveHttpServer::acceptWebSockets() {
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> webSocket = nextPendingWebSocketConnection();
        if (!webSocket)
            continue;
        const QPointer<QTcpSocket> transport =
            gate_ ? gate_->upgraded(webSocket->peerAddress(), webSocket->peerPort()) : nullptr;
        // handleRequest let handshakes through on any path, so the path is checked here.
        if (!transport || webSocket->requestUrl().path() != liveSocketPath) {
            webSocket->abort();
            // If destroying the WebSocket takes the socket with it, the QPointer is null
            // afterwards; otherwise the socket is deleted below.
            webSocket.reset();
            if (transport)
                transport->deleteLater();
            continue;
        }
        // Clients only listen; anything they send beyond a short frame ends them.
        webSocket->setMaxAllowedIncomingFrameSize(1024);
        webSocket->setMaxAllowedIncomingMessageSize(1024);
        QWebSocket* raw = webSocket.get();
        connect(raw, &QWebSocket::disconnected, this, [this] {
            // Removed outside the socket's own signal.
            QMetaObject::invokeMethod(this, &LiveHttpServer::dropGoneClients, Qt::QueuedConnection);
        });
        clients_.push_back(Client{.webSocket = std::move(webSocket), .transport = transport});
        // The reference stays valid through the sends below: a client they abort is removed only
        // by the queued dropGoneClients().
        Client& client = clients_.back();
        // A reader that knows the lines up to ?since= gets the ones after it first.
        bool valid = false;
        const qulonglong since = QUrlQuery(raw->requestUrl())
                                     .queryItemValue(QStringLiteral("since"))
                                     .toULongLong(&valid);
        if (valid) {
            if (const auto lines = feed_.linesAfter(since)) {
                for (const NumberedLine& line : *lines)
                    send(client, QString::fromUtf8(ProtocolLineMessage(line.seq, line.text)));
            }
        }
        // Sent in any case: a reader with no number, or one too old, gets just this.
        send(client, QString::fromUtf8(snapshotMessage()));
    }
}

void LiveHttpServer::send(Client& client, const QString& message) {
    // Tested for each message, because the one before may have aborted this client.
    if (!client.transport || client.webSocket->state() != QAbstractSocket::ConnectedState)
        return;
    client.webSocket->sendTextMessage(message);
    // Checked after writing, so the buffer can pass the bound by one message before a slow reader
    // is cut off.
    if (client.transport->bytesToWrite() > limits_.maxPendingBytes)
        client.webSocket->abort();
}

void LiveHttpServer::dropGoneClients() {
    // Partitioned rather than removed with remove_if, which would leave the tail unspecified,
    // while the loop below still needs the gone clients intact.
    const auto gone = std::stable_partition(clients_.begin(), clients_.end(), [](const Client& c) {
        return c.transport && c.webSocket->state() != QAbstractSocket::UnconnectedState;
    });
    for (auto client = gone; client != clients_.end(); ++client) {
        // Must come before the delete: if the WebSocket destroys the transport, the QPointer turns
        // null and the delete does nothing.
        client->webSocket.reset();
        // A transport its WebSocket did not take along goes with it (outside any of its
        // signals: this runs queued).
        delete client->transport.data();
    }
    clients_.erase(gone, clients_.end());
    // This runs queued, so stop() may have deleted the gate meanwhile.
    if (gate_)
        gate_->prune();
}

void LiveHttpServer::publish(const LiveUpdate& update) {
    // Applied even with no client connected, so that later requests for lines and snapshots
    // include the update.
    const std::vector<NumberedLine> added = feed_.apply(update);
    if (clients_.empty())
        return;
    // Built once for all clients: three new lines make four messages, the snapshot last and
    // already containing the update.
    std::vector<QString> messages;
    messages.reserve(added.size() + 1);
    for (const NumberedLine& line : added)
        messages.push_back(QString::fromUtf8(ProtocolLineMessage(line.seq, line.text)));
    messages.push_back(QString::fromUtf8(snapshotMessage()));
    for (Client& client : clients_)
        for (const QString& message : messages)
            send(client, message);
}
