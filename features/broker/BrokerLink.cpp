#include "features/broker/BrokerLink.h"

#include "broker/BrokerPublication.h"
#include "live/LiveClockOfRun.h"
#include "live/LiveJson.h"
#include "platform/TickCounter.h"
#include "protocol/ProtocolFeed.h"
#include "settings/Settings.h"
#include "timing/RunModel.h"

#include <QLabel>

BrokerLink::BrokerLink(const PublicationFactory& create, BrokerPublicationSetup setup,
                       const RunModel& run, const TickCounter& ticks, const Settings& settings,
                       ProtocolFeed& feed, QLabel& status, QObject* parent)
    : QObject(parent), run_(run), ticks_(ticks), settings_(settings), feed_(feed), status_(status),
      snapshots_([this] { return snapshotJob(); },
                 [this](const QByteArray& message) {
                     if (!message.isEmpty())
                         publication_->publishResults(message);
                 }) {
    // Told on the client's thread too: shown on this one.
    setup.statusChanged = [this] {
        QMetaObject::invokeMethod(this, &BrokerLink::showStatus, Qt::QueuedConnection);
    };
    publication_ = create(setup);
    connect(&feed_, &ProtocolFeed::lineWritten, this,
            [this](const QString& line) { publication_->publishLine(line); });
    connect(&feed_, &ProtocolFeed::parsed, this, &BrokerLink::publishSnapshot);
    showStatus();
    snapshots_.setActive(true);
    publishSnapshot();
}

BrokerLink::~BrokerLink() {
    status_.hide();
}

void BrokerLink::setRace(std::optional<LiveRace> race) {
    race_ = std::move(race);
    publishSnapshot();
}

void BrokerLink::publishSnapshot() {
    snapshots_.changed();
}

// A snapshot names the last line published as the last it holds: while the feed's
// reading does not hold every line yet, the snapshot waits for the reading that does.
// What the job needs is taken here, on the GUI thread: the clock as it stands, the
// reading and the race ranking, both shared.
LatestOnWorker<QByteArray>::Job BrokerLink::snapshotJob() {
    if (!feed_.isCurrent())
        return [] { return QByteArray(); };
    const std::uint32_t now = ticks_.now();
    LiveOptions options;
    options.race = race_;
    return [clock = LiveClockOf(run_, now, settings_.Acc), protocol = feed_.latest(),
            options = std::move(options),
            seq = static_cast<LiveSequence>(publication_->lastSequence()), now] {
        return LiveSnapshotMessage(BuildLiveSnapshot(clock, *protocol, options), seq, now);
    };
}

// Red while the broker is not reached: the race is not getting out.
void BrokerLink::showStatus() {
    const bool reached = publication_->reached();
    status_.setText(publication_->statusText());
    QPalette palette = status_.parentWidget() ? status_.parentWidget()->palette() : QPalette();
    if (!reached) {
        palette.setColor(QPalette::Window, Qt::red);
        palette.setColor(QPalette::WindowText, Qt::white);
    }
    status_.setPalette(palette);
    status_.setVisible(true);
}
