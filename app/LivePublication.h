#pragma once

#include "live/LiveSnapshot.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class LiveWebServer;
class ProtocolPane;
class QWidget;
class RunModel;
class TickCounter;
struct Settings;

// Hands the live state to the web server: the lines the run writes, the protocol as it
// stands and the running time's base, once per burst of changes. The server is made when
// the page is first switched on; until then nothing of it is loaded or paid for.
class LivePublication final : public QObject {
    Q_OBJECT
public:
    using ServerFactory = std::function<std::unique_ptr<LiveWebServer>(QString& problem)>;

    LivePublication(const RunModel& run, const ProtocolPane& pane, const Settings& settings,
                    const TickCounter& ticks, ServerFactory createServer, QObject* parent);
    ~LivePublication() override;

    // Listens on the address and port of the settings, or stops at port 0; returns why
    // it could not (and the server is then off).
    QString follow(const Settings& settings);
    // A line the run wrote, in order.
    void lineWritten(const QString& line);
    // The protocol or the run changed: an update goes out once the burst is over.
    void changed();
    // The categories of the open race, or none; the page groups its results by them.
    void setCategoryOf(CategoryOfRun categoryOf);

    // Nothing until the page was first switched on.
    LiveWebServer* server() const { return server_.get(); }
    // The window with the page's address and QR code, shown; nothing while the page is off.
    QWidget* showAddress(QWidget* parent);

private:
    void publish();

    const RunModel& run_;
    const ProtocolPane& pane_;
    const Settings& settings_;
    const TickCounter& ticks_;
    ServerFactory createServer_;
    std::unique_ptr<LiveWebServer> server_;
    QString listenAddress_;
    QStringList pendingLines_;
    CategoryOfRun categoryOf_;
    bool scheduled_ = false;
};
