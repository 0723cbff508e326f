#pragma once

#include "feature/Feature.h"

#include <memory>

class BrokerLink;
class QLabel;
struct FeatureContext;

// The race published through an MQTT broker once the settings name one ("MqttBroker"):
// nothing of the broker's client exists, nor is its module loaded, before. Its line below
// the protocol says whether the broker is reached.
class BrokerFeature final : public Feature {
public:
    explicit BrokerFeature(FeatureContext& context);
    ~BrokerFeature() override;

    void start() override;
    // Whatever the broker has not acknowledged waits on disk for the next start.
    void finish() override;

    // Nothing while the settings name no broker.
    BrokerLink* link() const { return link_.get(); }
    // Whether the broker is reached; hidden while the race is published nowhere.
    QLabel* statusLine() const { return status_; }

private:
    void showRaceResults();

    FeatureContext& context_;
    QLabel* const status_;
    std::unique_ptr<BrokerLink> link_;
};
