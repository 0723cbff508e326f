#pragma once

#include "live/LiveSnapshot.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class LiveWebServer;
class ProtocolFeed;
class QWidget;
class RunModel;
class TickCounter;
struct Settings;

// What following the settings did: whether the page was (re)started or stopped because
// its switch, port or address changed, and why it could not listen.
struct LivePageFollowed {
    bool changed = false;
    QString problem;
};

// Hands the live state to the web server: the lines the run writes, the protocol as the
// feed last read it and the running time's base, once per burst of changes. The server is
// made when the page is first switched on; until then nothing of it is loaded or paid for.
class LivePublication final : public QObject {
    Q_OBJECT
public:
    using ServerFactory = std::function<std::unique_ptr<LiveWebServer>(QString& problem)>;

    LivePublication(const RunModel& run, ProtocolFeed& feed, const Settings& settings,
                    const TickCounter& ticks, ServerFactory createServer, QObject* parent);
    ~LivePublication() override;

    // Listens on the address and port of the settings, or stops at port 0. Only a
    // switch, port or address other than the last one followed is acted on: a listen
    // that failed is tried again when the operator changes one of them, never because
    // the same settings were confirmed again.
    LivePageFollowed follow(const Settings& settings);
    // Whether the page is served now.
    bool isRunning() const;
    // Where the server is made from, when the page is next switched on.
    void setServerFactory(ServerFactory createServer);
    // The run changed: an update goes out once the burst is over.
    void changed();
    // The open race as last ranked, or none: its results take the place of the protocol's.
    void setRace(std::optional<LiveRace> race);

    // Nothing until the page was first switched on.
    LiveWebServer* server() const { return server_.get(); }
    // The window with the page's address and QR code, shown; nothing while the page is off.
    QWidget* showAddress(QWidget* parent);

private:
    // A line the run wrote, in order; it goes out with the reading that holds it.
    void lineWritten(const QString& line);
    void protocolParsed();
    void followFeed();
    void publish();

    const RunModel& run_;
    ProtocolFeed& feed_;
    const Settings& settings_;
    const TickCounter& ticks_;
    ServerFactory createServer_;
    std::unique_ptr<LiveWebServer> server_;
    // What was last followed: port 0 (off) with no address, or the port and address.
    std::uint32_t followedPort_ = 0;
    QString followedAddress_;
    QStringList pendingLines_;
    std::optional<LiveRace> race_;
    bool scheduled_ = false;
    bool followingFeed_ = false;
};
