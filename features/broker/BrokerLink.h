#pragma once

#include "broker/BrokerPublication.h"
#include "live/LiveSnapshot.h"
#include "platform/LatestOnWorker.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class ProtocolFeed;
class QLabel;
class RunModel;
class TickCounter;
struct Settings;

// The race published through an MQTT broker once the settings name one: every line
// the run writes, numbered, and after each reading of the protocol (once per burst of
// changes) the live snapshot (clock, run on course, last finishers, results), which the
// broker keeps for every subscriber to come. The status line below the protocol says whether the
// broker is reached and, while it is not, why and how many messages wait on disk.
class BrokerLink final : public QObject {
    Q_OBJECT
public:
    using PublicationFactory =
        std::function<std::unique_ptr<BrokerPublication>(const BrokerPublicationSetup& setup)>;

    // The publication is made by `create` from the setup, which the link completes.
    BrokerLink(const PublicationFactory& create, BrokerPublicationSetup setup, const RunModel& run,
               const TickCounter& ticks, const Settings& settings, ProtocolFeed& feed,
               QLabel& status, QObject* parent = nullptr);
    ~BrokerLink() override;

    // The open race as last ranked, or none: its results take the place of the
    // protocol's, as on the live page.
    void setRace(std::optional<LiveRace> race);
    BrokerPublication& publication() { return *publication_; }

private:
    void publishSnapshot();
    LatestOnWorker<QByteArray>::Job snapshotJob();
    void showStatus();

    std::unique_ptr<BrokerPublication> publication_;
    const RunModel& run_;
    const TickCounter& ticks_;
    const Settings& settings_;
    ProtocolFeed& feed_;
    QLabel& status_;
    std::optional<LiveRace> race_;
    // A large race's snapshot is built and written as JSON on a worker, once per burst.
    LatestOnWorker<QByteArray> snapshots_;
};
