/*
 * Gathers what changes in the run, the protocol and the race and passes it to the web server in
 * single updates. follow() makes the server at the first port other than 0 and then connects the
 * feed. From there written lines wait in pendingLines_, while changed() schedules one publish()
 * for a whole burst. publish() sends clock, protocol, lines and race together, and leaves the
 * lines waiting while the feed's reading is not current.
 */
#include "features/livepage/LivePublication.h"

#include "live/LiveClockOfRun.h"
#include "platform/TickCounter.h"
#include "protocol/ProtocolFeed.h"
#include "settings/Settings.h"
#include "timing/RunModel.h"
#include "web/LiveWebServer.h"

#include <QTimer>
#include <QWidget>
#include <utility>

// Run, feed, settings and ticks are held by reference and must outlive this object. The factory is
// only stored here.
LivePublication::LivePublication(const RunModel& run, ProtocolFeed& feed, const Settings& settings,
                                 const TickCounter& ticks, ServerFactory createServer,
                                 QObject* parent)
    : QObject(parent), run_(run), feed_(feed), settings_(settings), ticks_(ticks),
      createServer_(std::move(createServer)) {}

void LivePublication::setServerFactory(ServerFactory createServer) {
    createServer_ = std::move(createServer);
}

// The protocol is read for the page only once its server exists.
void LivePublication::followFeed() {
    // A second pair of connections would append each line twice.
    if (std::exchange(followingFeed_, true))
        return;
    connect(&feed_, &ProtocolFeed::lineWritten, this, &LivePublication::lineWritten);
    connect(&feed_, &ProtocolFeed::parsed, this, &LivePublication::protocolParsed);
}

LivePublication::~LivePublication() = default;

LivePageFollowed LivePublication::follow(const Settings& settings) {
    const std::uint32_t port = settings.WebPort;
    const QString address = port == 0 ? QString() : settings.WebAddress;
    if (port == followedPort_ && address == followedAddress_)
        return {};
    // Remembered before the attempt, so a failed one counts as followed: after a failure at 8080,
    // the same settings return early, while 0 and then 8080 tries again.
    followedPort_ = port;
    followedAddress_ = address;
    if (port == 0) {
        // The server object and its feed connections stay, so switching on again needs no new
        // server.
        if (server_)
            server_->listen(QString(), -1);
        return {.changed = true, .problem = {}};
    }
    QString problem;
    if (!server_) {
        server_ = createServer_(problem);
        if (!server_)
            return {.changed = true, .problem = problem};
        followFeed();
    }
    problem = server_->listen(address, static_cast<int>(port));
    // Sent at once instead of through changed(), so a page just started need not wait for the next
    // change.
    publish();
    return {.changed = true, .problem = problem};
}

bool LivePublication::isRunning() const {
    return server_ && server_->port() != 0;
}

void LivePublication::lineWritten(const QString& line) {
    if (!server_)
        return;
    pendingLines_.append(line);
}

void LivePublication::protocolParsed() {
    changed();
}

void LivePublication::changed() {
    if (!server_ || scheduled_)
        return;
    scheduled_ = true;
    // With this object as the timer's context, a waiting call is dropped if the object is
    // destroyed first.
    QTimer::singleShot(0, this, [this] { publish(); });
}

void LivePublication::setRace(std::optional<LiveRace> race) {
    race_ = std::move(race);
    changed();
}

// Lines were written that the feed's reading may not hold yet: the spectators get them
// with the reading that does, so the results never lag behind the lines.
void LivePublication::publish() {
    // Cleared before the early return: left set, it would make changed() ignore every later change
    // once a publish was skipped.
    scheduled_ = false;
    if (!server_ || !feed_.isCurrent())
        return;
    // The clock is read now, not when the change was reported, and the exchange empties the list
    // so that a line goes out once.
    server_->publish(LiveUpdate{.clock = LiveClockOf(run_, ticks_.now(), settings_.Acc),
                                .protocol = feed_.latest(),
                                .newLines = std::exchange(pendingLines_, {}),
                                .race = race_});
}

QWidget* LivePublication::showAddress(QWidget* parent) {
    if (!isRunning())
        return nullptr;
    QWidget* window = server_->addressWindow(parent);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
