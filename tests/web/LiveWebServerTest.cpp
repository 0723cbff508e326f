/*
 * Exercises the live page's web server over real loopback sockets: its pages, its limits, its live
 * updates and the addresses it binds to. The fixture starts a server on a port the system picks,
 * and tests of a limit call start again to replace it with one under tighter limits. publish hands
 * in a run's state, which clients then read as JSON over HTTP or as WebSocket messages, both
 * numbered by the same line count. Updates and closed connections take a moment to show on the
 * other side, so the tests mostly wait for a condition before they check details.
 */
#include "web/LiveWebServer.h"

#include "WebClient.h"
#include "live/LiveProtocol.h"
#include "support/FakePlatform.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// In milliseconds, for waits on a signal.
constexpr int waitMs = 10000;

class LiveWebServerTest : public ::testing::Test {
protected:
    // Makes a server and listens on a port the system picks. A second call replaces the server
    // from SetUp and updates port_, so clients must be made after it. The assertions only leave
    // this function, not the test that called it.
    void start(const LiveWebLimits& limits = {}) {
        server_ = CreateLiveWebServer(ticks_, limits);
        // listen returns the problem as text, and an empty string means success.
        ASSERT_EQ(server_->listen(QStringLiteral("127.0.0.1"), 0), QString());
        port_ = static_cast<quint16>(server_->port());
        ASSERT_NE(port_, 0);
    }
    void SetUp() override { start(); }

    // protocol is the whole log, from which the results are built, while newLines are the lines to
    // number and send on. The two are independent: an empty newLines changes the snapshot without
    // raising the line count.
    void publish(const QStringList& protocol, const QStringList& newLines,
                 LiveRunState state = LiveRunState::Stopped) {
        server_->publish(LiveUpdate{.clock = {.state = state, .runTime = 1234, .tick = 0},
                                    .protocol = ParsedLiveProtocol(protocol),
                                    .newLines = newLines});
    }

    // Declared before the server, which reads it, and so destroyed after it.
    FakeTickCounter ticks_;
    std::unique_ptr<LiveWebServer> server_;
    quint16 port_ = 0;
};

// Bytes that are not a JSON object give an empty object, so a poll on a missing answer goes on and
// a comparison fails without a crash.
QJsonObject jsonOf(const QByteArray& bytes) {
    return QJsonDocument::fromJson(bytes).object();
}

// A WebSocket client that keeps every message it is sent.
struct LiveClient {
    // The handler is connected before the socket opens, so the snapshot sent on connecting is not
    // missed. It captures this, so the client has to stay where it was made.
    explicit LiveClient(quint16 port, const QString& query = {}) {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& message) {
            messages.append(jsonOf(message.toUtf8()));
        });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live%2").arg(port).arg(query)));
    }
    // Waits for at least this many messages in total since connecting, not for that many more.
    bool waitFor(qsizetype count) {
        return WaitUntil([&] { return messages.size() >= count; });
    }
    QWebSocket socket;
    QList<QJsonObject> messages;
};

TEST_F(LiveWebServerTest, ServesThePageWithItsProtectionHeaders) {
    // The last column is a piece of text particular to each file, which shows that the path leads
    // to the right content and not just to some answer with status 200.
    const struct {
        QByteArray path;
        QByteArray contentType;
        QByteArray contains;
    } cases[] = {
        {"/", "text/html; charset=utf-8", "Live-Ergebnisse"},
        {"/index.html", "text/html; charset=utf-8", "/live.js"},
        {"/live.js", "text/javascript; charset=utf-8", "textContent"},
        {"/live.css", "text/css; charset=utf-8", "#clock"},
        {"/live.json", "application/json", "\"type\":\"snapshot\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const HttpAnswer answer = Fetch(port_, c.path);
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.header("Content-Type"), c.contentType);
        EXPECT_TRUE(answer.body.contains(c.contains));
        EXPECT_EQ(answer.header("X-Content-Type-Options"), "nosniff");
        const QByteArray policy = answer.header("Content-Security-Policy");
        EXPECT_TRUE(policy.startsWith("default-src 'self';")) << policy.toStdString();
        // The ws: source lets the page's script open its WebSocket under this policy.
        EXPECT_TRUE(policy.contains("connect-src 'self' ws:"));
    }
}

// Nothing outside the fixed table is served, however the path is spelt; the page
// names no file from outside the program either.
TEST_F(LiveWebServerTest, PathsOutsideTheTableAreNotFound) {
    // Covers climbing with dots, plain and percent-encoded, a doubled slash, an encoded null byte,
    // other spellings of served names, and the resource paths the program uses inside itself.
    const QByteArray paths[] = {
        "/../../../../etc/passwd",
        "/%2e%2e/%2e%2e/%2e%2e/etc/passwd",
        "/%2E%2E%2F%2E%2E%2Fetc%2Fpasswd",
        "/..%2f..%2f..%2fetc/passwd",
        "//etc/passwd",
        "/./index.html/../../etc/passwd",
        "/index.html%00.js",
        "/live.js/",
        "/LIVE.JS",
        "/web/live.js",
        "/:/web/live.js",
        "/%3a/web/index.html",
        "/qrc:/web/index.html",
        "/etc/passwd",
        "/CMakeLists.txt",
    };
    for (const QByteArray& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const HttpAnswer answer = Fetch(port_, path);
        // The refusal may come from the table as 404, from the HTTP parser as 400, or as a closed
        // connection without an answer, which reads as status 0.
        EXPECT_TRUE(answer.status == 404 || answer.status == 400 || answer.status == 0)
            << answer.status;
        // A line of the password file would contain this text.
        EXPECT_FALSE(answer.body.contains("root:"));
        EXPECT_FALSE(answer.body.contains("<html"));
    }
    const HttpAnswer page = Fetch(port_, "/");
    // The bare "//" also catches links that leave out the scheme.
    for (const char* outside : {"http://", "https://", "//"})
        EXPECT_FALSE(page.body.contains(outside)) << outside;
}

TEST_F(LiveWebServerTest, EveryMethodButGetIsRefused) {
    for (const QByteArray method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS", "HEAD"}) {
        // The unknown path gets 405 as well, so the method is judged before the path is looked up.
        for (const QByteArray target : {"/", "/live.json", "/nothing"}) {
            SCOPED_TRACE((method + ' ' + target).toStdString());
            // A connection of its own for each request, so that an unread body cannot be taken for
            // the start of the next one.
            RawHttpConnection connection(port_);
            const HttpAnswer answer = connection.exchange(
                method + ' ' + target +
                " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5\r\n\r\nhallo");
            EXPECT_EQ(answer.status, 405);
            EXPECT_EQ(answer.header("Allow"), "GET");
            EXPECT_EQ(answer.header("X-Content-Type-Options"), "nosniff");
        }
    }
}

// A header of a megabyte ends its connection without an answer that serves anything;
// the server goes on answering others.
TEST_F(LiveWebServerTest, HugeHeadersEndTheConnectionAndNothingElse) {
    // Three ways to pass a megabyte: one header value, the request target, and 100000 small
    // headers of 11 bytes each, which make 1.1 million bytes.
    const struct {
        QByteArray request;
    } cases[] = {
        {"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Big: " + QByteArray(1 << 20, 'a') + "\r\n\r\n"},
        {"GET /" + QByteArray(1 << 20, 'b') + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"},
        {"GET / HTTP/1.1\r\n" + QByteArray("X-Many: 1\r\n").repeated(100000) + "\r\n"},
    };
    for (const auto& c : cases) {
        RawHttpConnection connection(port_);
        const HttpAnswer answer = connection.exchange(c.request);
        EXPECT_NE(answer.status, 200);
        // Either an error status came, or the server closed the connection without one. A
        // connection left open in silence fails here.
        EXPECT_TRUE(answer.status != 0 || connection.closedByServer());
        // Sent on a new connection after each case, so a server that stopped answering is noticed
        // at once.
        EXPECT_EQ(Fetch(port_, "/").status, 200);
    }
}

// Names are data on every path: the JSON carries the markup as text, and the page puts
// every text in with textContent only.
TEST_F(LiveWebServerTest, ANameWithMarkupIsCarriedAsText) {
    const QString name = QStringLiteral("<img src=x onerror=alert(1)>");
    // No new lines are passed, since only the snapshot matters here.
    publish(LiveProtocolOf({{3, name, "12,5"}}), {});
    ASSERT_TRUE(WaitUntil([&] {
        return jsonOf(Fetch(port_, "/live.json").body)["lastFinishers"].toArray().size() == 1;
    }));
    const QJsonObject snapshot = jsonOf(Fetch(port_, "/live.json").body);
    EXPECT_EQ(snapshot["lastFinishers"][0]["name"].toString(), name);
    EXPECT_EQ(snapshot["categories"][0]["results"][0]["name"].toString(), name);

    const HttpAnswer script = Fetch(port_, "/live.js");
    // The script must not contain any of these ways to turn a string into markup or code.
    EXPECT_FALSE(script.body.contains("innerHTML"));
    EXPECT_FALSE(script.body.contains("outerHTML"));
    EXPECT_FALSE(script.body.contains("insertAdjacentHTML"));
    EXPECT_FALSE(script.body.contains("document.write"));
    EXPECT_FALSE(script.body.contains("eval("));
}

// A WebSocket client gets the snapshot on connecting, then each line with its number
// and the new snapshot; one that comes back names the last line it has and gets the
// lines after it before the snapshot.
TEST_F(LiveWebServerTest, WebSocketClientsGetEveryLineInOrderAndCatchUp) {
    LiveClient first(port_);
    ASSERT_TRUE(first.waitFor(1));
    EXPECT_EQ(first.messages[0]["type"].toString(), "snapshot");
    // Nothing has been published yet, so the count stands at 0.
    EXPECT_EQ(first.messages[0]["seq"].toInteger(), 0);

    const QStringList protocol = LiveProtocolOf({{7, "Cara", "1.05,43"}});
    // The log of one run has four lines. They go out in two halves, first with the run going and
    // then stopped, so the numbering has to carry on across updates.
    publish(protocol.mid(0, 2), protocol.mid(0, 2), LiveRunState::Running);
    publish(protocol, protocol.mid(2), LiveRunState::Stopped);
    // Counts the first snapshot and the four lines as the least that must arrive.
    ASSERT_TRUE(first.waitFor(1 + 2 + 2));
    QList<qint64> lineNumbers;
    QStringList texts;
    for (const QJsonObject& message : first.messages) {
        if (message["type"].toString() == "line") {
            lineNumbers.append(message["seq"].toInteger());
            texts.append(message["text"].toString());
        }
    }
    ASSERT_TRUE(
        WaitUntil([&] { return first.messages.last()["seq"].toInteger() == protocol.size(); }));
    // Gathered afresh, because more messages may have come in during the wait.
    lineNumbers.clear();
    texts.clear();
    for (const QJsonObject& message : first.messages) {
        if (message["type"].toString() == "line") {
            lineNumbers.append(message["seq"].toInteger());
            texts.append(message["text"].toString());
        }
    }
    // Numbers start at 1 and run on without a gap or a repeat over both updates.
    EXPECT_EQ(lineNumbers, (QList<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(texts, protocol);
    const QJsonObject last = first.messages.last();
    EXPECT_EQ(last["type"].toString(), "snapshot");
    EXPECT_EQ(last["clock"]["state"].toString(), "stopped");
    EXPECT_EQ(last["lastFinishers"][0]["name"].toString(), "Cara");

    LiveClient returning(port_, QStringLiteral("?since=2"));
    ASSERT_TRUE(returning.waitFor(3));
    EXPECT_EQ(returning.messages[0]["seq"].toInteger(), 3);
    EXPECT_EQ(returning.messages[1]["seq"].toInteger(), 4);
    EXPECT_EQ(returning.messages[2]["type"].toString(), "snapshot");
    EXPECT_EQ(returning.messages[2]["seq"].toInteger(), 4);
}

TEST_F(LiveWebServerTest, PollingClientsReadTheLinesAfterTheirLast) {
    publish({"a", "b", "c"}, {"a", "b", "c"});
    ASSERT_TRUE(
        WaitUntil([&] { return jsonOf(Fetch(port_, "/live.json").body)["seq"].toInteger() == 3; }));
    const struct {
        QByteArray target;
        QJsonObject answer;
    } cases[] = {
        {"/lines.json?since=1",
         {{"seq", 3},
          {"lines", QJsonArray{QJsonObject{{"type", "line"}, {"seq", 2}, {"text", "b"}},
                               QJsonObject{{"type", "line"}, {"seq", 3}, {"text", "c"}}}}}},
        {"/lines.json?since=3", {{"seq", 3}, {"lines", QJsonArray{}}}},
        {"/lines.json?since=9", {{"seq", 3}, {"reset", true}}},
        {"/lines.json?since=x", {{"seq", 3}, {"reset", true}}},
        {"/lines.json", {{"seq", 3}, {"reset", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        EXPECT_EQ(jsonOf(Fetch(port_, c.target).body), c.answer);
    }
}

TEST_F(LiveWebServerTest, RequestsBeyondAConnectionsBudgetAreRefused) {
    // Five requests may come at once, and after that the budget grows by one each second.
    start(LiveWebLimits{.requestBurst = 5, .requestsPerSecond = 1});
    RawHttpConnection connection(port_);
    QList<int> statuses;
    for (int i = 0; i < 12; ++i)
        statuses.append(connection.exchange(GetRequest("/live.json")).status);
    EXPECT_EQ(statuses.mid(0, 5), QList<int>(5, 200));
    // At least one 429 is asked for among the last seven, not seven of them, because the budget
    // can grow again while the loop runs.
    EXPECT_TRUE(statuses.mid(5).contains(429)) << statuses.count(429);
    EXPECT_EQ(Fetch(port_, "/").status, 200); // a new connection has a budget of its own
}

TEST_F(LiveWebServerTest, ConnectionsBeyondTheLimitAreClosedAtOnce) {
    start(LiveWebLimits{.maxConnections = 3});
    std::vector<std::unique_ptr<RawHttpConnection>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<RawHttpConnection>(port_));
        // The answered request makes sure that the server has taken this connection before the
        // next one is opened.
        ASSERT_EQ(held.back()->exchange(GetRequest("/live.json")).status, 200);
    }
    EXPECT_EQ(server_->connectionCount(), 3);
    RawHttpConnection refused(port_);
    EXPECT_TRUE(refused.closedByServer());
    // Giving up one connection frees a place. The server notices the close a little later, so the
    // count is awaited before the next request.
    held.pop_back();
    ASSERT_TRUE(WaitUntil([&] { return server_->connectionCount() == 2; }));
    EXPECT_EQ(Fetch(port_, "/").status, 200);
}

TEST_F(LiveWebServerTest, AnIdleConnectionIsClosed) {
    // The connection sends nothing, so only the idle limit of 200 milliseconds can end it.
    start(LiveWebLimits{.idleMilliseconds = 200});
    RawHttpConnection idle(port_);
    EXPECT_TRUE(idle.closedByServer());
    ASSERT_TRUE(WaitUntil([&] { return server_->connectionCount() == 0; }));
}

// A request the parser cannot read holds its connection no longer than an idle one.
TEST_F(LiveWebServerTest, AnUnreadableRequestEndsItsConnection) {
    // A short idle limit keeps the wait for each of these requests short.
    start(LiveWebLimits{.idleMilliseconds = 300});
    for (const QByteArray& request :
         {QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03"), QByteArray("GET\r\n\r\n"),
          QByteArray("GET / HTTP/9.9\r\nHost: x\r\n\r\n"), QByteArray("\r\n\r\n\x00\x00")}) {
        RawHttpConnection connection(port_);
        connection.socket().write(request);
        EXPECT_TRUE(connection.closedByServer());
    }
    // The ended connections must also leave the count, or they would go on using up places under
    // the connection limit.
    ASSERT_TRUE(WaitUntil([&] { return server_->connectionCount() == 0; }));
    EXPECT_EQ(Fetch(port_, "/").status, 200);
}

TEST_F(LiveWebServerTest, AWebSocketOnAnotherPathIsClosed) {
    QWebSocket socket;
    // Set up before the socket opens, so that an early close is recorded too.
    QSignalSpy closed(&socket, &QWebSocket::disconnected);
    socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/other").arg(port_)));
    EXPECT_TRUE(closed.wait(waitMs));
}

// A client that connects and never reads fills its buffers; it is dropped once its
// unsent data passes the bound, and the client that reads gets every update all along.
TEST_F(LiveWebServerTest, AClientThatNeverReadsIsDroppedAndOthersGoOn) {
    start(LiveWebLimits{.maxPendingBytes = 256 * 1024});
    // A plain system socket, because a QWebSocket would read the data by itself whenever events
    // are processed. Here the data stays in the system's buffers until they are full.
    const int stalled = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(stalled, 0);
    // A small receive buffer, set before connecting, fills sooner and so moves the backlog to the
    // server earlier.
    const int small = 4096;
    ::setsockopt(stalled, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port_);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(stalled, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The WebSocket handshake is written by hand, since this client has no library to do it. Its
    // answer is left unread as well.
    const QByteArray handshake =
        "GET /live HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
        "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
        "Sec-WebSocket-Version: 13\r\n\r\n";
    ASSERT_EQ(::send(stalled, handshake.constData(), static_cast<size_t>(handshake.size()), 0),
              handshake.size());

    LiveClient reader(port_);
    ASSERT_TRUE(reader.waitFor(1));
    // Both clients have to be counted first, or the loop below could end before the stalled one
    // had joined.
    ASSERT_TRUE(WaitUntil([&] { return server_->connectionCount() == 2; }));

    // A large results list, sent again with every line.
    std::vector<std::tuple<int, QString, QString>> runs;
    // 2000 runs make each snapshot large, so the bound of 256 KiB is reached within the 400
    // updates allowed.
    for (int number = 1; number <= 2000; ++number)
        runs.emplace_back(number, QStringLiteral("Läufer %1").arg(number),
                          QStringLiteral("1.05,43"));
    const QStringList protocol = LiveProtocolOf(runs);
    int updates = 0;
    // Ends when only the reader is left. The limit on updates keeps the loop finite if the stalled
    // client is not dropped.
    while (server_->connectionCount() > 1 && updates < 400) {
        publish(protocol, {QStringLiteral("Zeile %1").arg(++updates)});
        QTest::qWait(0);
        // Each update brings the reader one line and one snapshot on top of its first snapshot, so
        // 7 messages after the third. Waiting for them every time also keeps the reader from
        // building up a backlog of its own.
        ASSERT_TRUE(WaitUntil([&] { return reader.messages.size() >= 1 + 2 * updates; }));
    }
    EXPECT_EQ(server_->connectionCount(), 1) << updates << " updates";
    // Each update published exactly one line, so the last number equals the number of updates.
    EXPECT_EQ(reader.messages.last()["seq"].toInteger(), updates);
    ::close(stalled);
}

TEST_F(LiveWebServerTest, ListeningFailuresAreToldAndStoppingDropsEveryone) {
    // A second server on the port the fixture already holds must report the problem and stay
    // without a port or a page address.
    auto other = CreateLiveWebServer(ticks_);
    EXPECT_NE(other->listen(QStringLiteral("127.0.0.1"), port_), QString());
    EXPECT_EQ(other->port(), 0);
    EXPECT_TRUE(other->pageUrl().isEmpty());
    EXPECT_NE(other->listen(QStringLiteral("kein.host"), 0), QString());

    EXPECT_EQ(server_->pageUrl(), QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port_)));
    RawHttpConnection connection(port_);
    ASSERT_EQ(connection.exchange(GetRequest("/")).status, 200);
    // A negative port stops the server. That is not a failure, so the returned text is empty.
    EXPECT_EQ(server_->listen(QString(), -1), QString());
    EXPECT_EQ(server_->port(), 0);
    // Stopping also ends connections that are already open, not just the listening.
    EXPECT_TRUE(connection.closedByServer());
    EXPECT_EQ(Fetch(port_, "/").status, 0);
}

// Whether a TCP connection to the address and port is taken.
bool Reachable(const QHostAddress& address, quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(address, port);
    // The system completes a TCP connection for a listening socket by itself, so this blocking
    // wait does not depend on the server handling events meanwhile.
    return socket.waitForConnected(2000);
}

// The page bound to the loopback is not open on the computer's other addresses: a second
// loopback address, and the network's where there is one.
TEST_F(LiveWebServerTest, BoundToAnAddressItIsReachableThereAlone) {
    // An empty address listens on every address. This first stage finds out which of the
    // computer's addresses can be reached at all, so that a later refusal is down to the binding.
    ASSERT_EQ(server_->listen(QString(), port_), QString());
    QList<QHostAddress> others;
    QList<QHostAddress> candidates{QHostAddress(QStringLiteral("127.0.0.2"))};
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        // IPv4 only, and without the loopback, which the list already covers with its second
        // address.
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            candidates.append(address);
    }
    // Only an address that reaches the server listening everywhere tells anything.
    for (const QHostAddress& address : candidates) {
        if (Reachable(address, port_))
            others.append(address);
    }
    if (others.isEmpty())
        GTEST_SKIP() << "no local address besides 127.0.0.1 reaches a server";

    // The same server moves to the loopback on the same port, so the addresses found before can be
    // tried again.
    ASSERT_EQ(server_->listen(QStringLiteral("127.0.0.1"), port_), QString());
    // Shows that the server is up, without which the refusals below would prove nothing.
    EXPECT_TRUE(Reachable(QHostAddress::LocalHost, port_));
    for (const QHostAddress& address : others) {
        SCOPED_TRACE(address.toString().toStdString());
        EXPECT_FALSE(Reachable(address, port_));
    }
    EXPECT_EQ(server_->pageUrl(), QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port_)));
}

// What is not an IP address never widens to every address: the server stops and says
// why in German. An address of another computer is told as such.
TEST_F(LiveWebServerTest, AnAddressThatIsNoIpAddressStopsTheServer) {
    // A host name, the loopback's own name, an address one part short, one with a leading blank
    // and one with a port attached. Each comes close enough to an address that a lenient reader
    // might accept or resolve it.
    const QString notAddresses[] = {QStringLiteral("kein.host"), QStringLiteral("localhost"),
                                    QStringLiteral("192.168.1"), QStringLiteral(" 127.0.0.1"),
                                    QStringLiteral("127.0.0.1:80")};
    for (const QString& text : notAddresses) {
        SCOPED_TRACE(text.toStdString());
        // Listening is started anew in each round, so that port 0 afterwards shows that the bad
        // address stopped a running server.
        ASSERT_EQ(server_->listen(QStringLiteral("127.0.0.1"), port_), QString());
        const QString problem = server_->listen(text, port_);
        // The message quotes the text as entered, including the leading blank.
        EXPECT_TRUE(problem.contains(QStringLiteral("„%1“ ist keine IP-Adresse").arg(text)))
            << problem.toStdString();
        EXPECT_EQ(server_->port(), 0);
        EXPECT_FALSE(Reachable(QHostAddress::LocalHost, port_));
    }

    // This one is a well-formed IP address from a range reserved for documentation, so it passes
    // the format check and fails only because no network connection here has it. That is why its
    // message differs.
    const QString problem = server_->listen(QStringLiteral("192.0.2.1"), port_);
    EXPECT_TRUE(problem.contains(QStringLiteral("gehört keiner Netzwerkverbindung")))
        << problem.toStdString();
    EXPECT_EQ(server_->port(), 0);
}

} // namespace
