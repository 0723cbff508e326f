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
    : QObject(parent), run_(run), ticks_(ticks), settings_(settings), feed_(feed), status_(status) {
    // Told on the client's thread too: shown on this one.
    setup.statusChanged = [this] {
        QMetaObject::invokeMethod(this, &BrokerLink::showStatus, Qt::QueuedConnection);
    };
    publication_ = create(setup);
    connect(&feed_, &ProtocolFeed::lineWritten, this,
            [this](const QString& line) { publication_->publishLine(line); });
    connect(&feed_, &ProtocolFeed::parsed, this, &BrokerLink::publishSnapshot);
    showStatus();
    publishSnapshot();
}

BrokerLink::~BrokerLink() {
    status_.hide();
}

void BrokerLink::setRace(std::optional<LiveRace> race) {
    race_ = std::move(race);
    publishSnapshot();
}

// A snapshot names the last line published as the last it holds: while the feed's
// reading does not hold every line yet, the snapshot waits for the reading that does.
void BrokerLink::publishSnapshot() {
    if (!feed_.isCurrent())
        return;
    const std::uint32_t now = ticks_.now();
    LiveOptions options;
    options.race = race_;
    const LiveSnapshot snapshot =
        BuildLiveSnapshot(LiveClockOf(run_, now, settings_.Acc), *feed_.latest(), options);
    publication_->publishResults(LiveSnapshotMessage(
        snapshot, static_cast<LiveSequence>(publication_->lastSequence()), now));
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
