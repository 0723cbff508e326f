/*
 * Makes the reader of a race from a broker address. A text that doesn't parse yields an object
 * that never counts as reached and shows the parser's reason as its status, so the caller handles
 * both alike.
 */
#include "broker/BrokerSubscription.h"

#include "broker/MqttSubscriber.h"

namespace {

class UnusableSubscription final : public BrokerSubscription {
public:
    explicit UnusableSubscription(QString why) : why_(std::move(why)) {}
    QString statusText() const override { return why_; }
    bool reached() const override { return false; }

private:
    QString why_;
};

} // namespace

std::unique_ptr<BrokerSubscription> CreateBrokerSubscription(BrokerSubscriptionSetup setup) {
    ParsedBrokerAddress parsed = ParseBrokerAddress(setup.address);
    if (!parsed.address)
        return std::make_unique<UnusableSubscription>(QStringLiteral("MQTT: ") + parsed.error);
    return std::make_unique<MqttSubscriber>(*std::move(parsed.address), std::move(setup));
}
