#pragma once

#include "broker/BrokerPublication.h"
#include "live/LiveSnapshot.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QTimer;
class RunModel;
class TickCounter;
struct Settings;

// The race published through an MQTT broker once the settings name one: every line
// the run writes, numbered, and after each burst of protocol changes the live snapshot
// (clock, run on course, last finishers, results), which the broker keeps for every
// subscriber to come. The status line below the protocol says whether the broker is
// reached and, while it is not, why and how many messages wait on disk.
class BrokerLink final : public QObject {
    Q_OBJECT
public:
    using PublicationFactory =
        std::function<std::unique_ptr<BrokerPublication>(const BrokerPublicationSetup& setup)>;

    // The publication is made by `create` from the setup, which the link completes.
    // The first snapshot goes out with the first reading of the protocol.
    BrokerLink(const PublicationFactory& create, BrokerPublicationSetup setup, const RunModel& run,
               const TickCounter& ticks, const Settings& settings, QLabel& status,
               QObject* parent = nullptr);
    ~BrokerLink() override;

    void lineWritten(const QString& line);
    // The protocol as the feed read it: a snapshot follows once the burst is over.
    void protocolParsed(const ParsedProtocolPtr& protocol);
    // The categories of the open race, or none: the snapshot's results are grouped by
    // them, as on the live page.
    void setCategoryOf(CategoryOfRun categoryOf);
    BrokerPublication& publication() { return *publication_; }

private:
    void snapshotDue();
    void publishSnapshot();
    void showStatus();

    std::unique_ptr<BrokerPublication> publication_;
    const RunModel& run_;
    const TickCounter& ticks_;
    const Settings& settings_;
    ParsedProtocolPtr protocol_ = EmptyParsedProtocol();
    QLabel& status_;
    QTimer* const snapshotDue_;
    CategoryOfRun categoryOf_;
};
