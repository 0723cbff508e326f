#pragma once

#include "live/LiveFeed.h"

#include <QString>
#include <QUrl>
#include <memory>

class QWidget;
class TickCounter;

// How much one client and all of them together may ask of the server. The defaults fit
// a venue's spectators on the local network; a client beyond a limit is refused or
// dropped, never waited for.
struct LiveWebLimits {
    int maxConnections = 1000;
    // Phones each have an address of their own; only tests and benchmarks that run
    // every client on the loopback need more.
    int maxConnectionsPerAddress = 32;
    // Requests one connection may make at once, and how many it gets back per second.
    int requestBurst = 30;
    int requestsPerSecond = 10;
    // A request, its headers and whatever follows them, up to its answer; a larger one
    // is answered 431 and its connection closed.
    qint64 maxRequestBytes = 16 * 1024;
    // A client whose unsent data grows beyond this is dropped: it does not read.
    qint64 maxPendingBytes = 1 << 20;
    // An HTTP connection that asks nothing for this long is closed.
    int idleMilliseconds = 30000;
};

// The live results page on the local network: a web server on a thread of its own that
// serves the page, the live state as JSON and pushes every update over a WebSocket.
// The GUI thread only hands it updates; it never waits for a client.
class LiveWebServer {
public:
    virtual ~LiveWebServer() = default;

    // Listens on `address` (every address when empty) and `port` (a free one when 0),
    // or stops listening and drops every client with `port` -1. Returns why it could
    // not listen, in German, or an empty text; it then listens nowhere, and an address
    // that is not an IP address (IsIpAddressText) never widens to every address.
    virtual QString listen(const QString& address, int port) = 0;
    // The port it listens on; 0 when it does not.
    virtual int port() const = 0;
    // Where a phone on the network finds the page.
    virtual QUrl pageUrl() const = 0;

    // Hands over the live state after a command or an edit; returns at once.
    virtual void publish(const LiveUpdate& update) = 0;
    // The clients connected now, over HTTP or WebSocket; for tests and the benchmark.
    virtual int connectionCount() const = 0;
    // A small window with the page's address and its QR code, made at the first call as a
    // child window of `parent`, showing the address of now.
    virtual QWidget* addressWindow(QWidget* parent) = 0;
};

// The only way in: the rest of the program knows this header alone, so the server's
// libraries can later be loaded when it is first switched on.
std::unique_ptr<LiveWebServer> CreateLiveWebServer(const TickCounter& ticks,
                                                   const LiveWebLimits& limits = {});
