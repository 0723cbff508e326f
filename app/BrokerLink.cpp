/*
 * Sends the run's lines straight to the publication, while protocol and category changes only arm
 * a single-shot timer. Its timeout builds one snapshot from the clock, protocol and categories as
 * they stand then. News of the connection comes back as a queued call that reads the publication
 * again and repaints the label.
 */
#include "app/BrokerLink.h"

#include "app/LiveClockOfRun.h"
#include "broker/BrokerPublication.h"
#include "live/LiveJson.h"
#include "platform/TickCounter.h"
#include "settings/Settings.h"
#include "timing/RunModel.h"

#include <QLabel>
#include <QTimer>

namespace {

// A burst of changes (a loaded file, a run's lines) makes one snapshot.
constexpr int snapshotDelayMs = 200;

} // namespace

BrokerLink::BrokerLink(const PublicationFactory& create, BrokerPublicationSetup setup,
                       const RunModel& run, const TickCounter& ticks, const Settings& settings,
                       QLabel& status, QObject* parent)
    : QObject(parent), run_(run), ticks_(ticks), settings_(settings), status_(status),
      snapshotDue_(new QTimer(this)) {
    snapshotDue_->setSingleShot(true);
    snapshotDue_->setInterval(snapshotDelayMs);
    connect(snapshotDue_, &QTimer::timeout, this, &BrokerLink::publishSnapshot);
    // Told on the client's thread too: shown on this one.
    setup.statusChanged = [this] {
        // Queued even on this thread: a change told while create() still runs is shown later from
        // the event loop, when publication_ is set. A direct call would reach a null pointer.
        QMetaObject::invokeMethod(this, &BrokerLink::showStatus, Qt::QueuedConnection);
    };
    publication_ = create(setup);
    showStatus();
}

BrokerLink::~BrokerLink() {
    // The label is not owned here and must outlive the link.
    status_.hide();
}

void BrokerLink::lineWritten(const QString& line) {
    publication_->publishLine(line);
}

void BrokerLink::protocolParsed(const ParsedProtocolPtr& protocol) {
    protocol_ = protocol;
    snapshotDue();
}

void BrokerLink::setCategoryOf(CategoryOfRun categoryOf) {
    categoryOf_ = std::move(categoryOf);
    snapshotDue();
}

void BrokerLink::snapshotDue() {
    // A running timer is not restarted: changes at 0, 50 and 150 ms give one snapshot at about 200
    // ms, and a steady stream of changes cannot put it off for ever.
    if (!snapshotDue_->isActive())
        snapshotDue_->start();
}

void BrokerLink::publishSnapshot() {
    // Read once, so that the clock and the message carry the same instant.
    const std::uint32_t now = ticks_.now();
    LiveOptions options;
    options.categoryOf = categoryOf_;
    const LiveSnapshot snapshot =
        BuildLiveSnapshot(LiveClockOf(run_, now, settings_.Acc), *protocol_, options);
    publication_->publishResults(LiveSnapshotMessage(
        snapshot, static_cast<LiveSequence>(publication_->lastSequence()), now));
}

// Red while the broker is not reached: the race is not getting out.
void BrokerLink::showStatus() {
    const bool reached = publication_->reached();
    status_.setText(publication_->statusText());
    // Starts from the parent's colours each time, so the red goes once the broker is reached.
    QPalette palette = status_.parentWidget() ? status_.parentWidget()->palette() : QPalette();
    if (!reached) {
        palette.setColor(QPalette::Window, Qt::red);
        palette.setColor(QPalette::WindowText, Qt::white);
    }
    status_.setPalette(palette);
    status_.setVisible(true);
}
