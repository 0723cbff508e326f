// The factories of the client: the module exports them (module/BrokerModuleFactory.cpp).
#include "broker/BrokerAddress.h"
#include "broker/MqttPublisher.h"
#include "broker/MqttSubscriber.h"

// Makes the publishing and the reading client from a setup whose address is still text. Both parse
// the address first and move the setup into the client only afterwards; a text that doesn't parse
// gives an object that only reports the parser's error.
std::unique_ptr<BrokerPublication> CreateBrokerPublication(BrokerPublicationSetup setup) {
    ParsedBrokerAddress parsed = ParseBrokerAddress(setup.address);
    if (!parsed.address)
        return CreateUnusablePublication(QStringLiteral("MQTT: ") + parsed.error);
    return std::make_unique<MqttPublisher>(*std::move(parsed.address), std::move(setup));
}

std::unique_ptr<BrokerSubscription> CreateBrokerSubscription(BrokerSubscriptionSetup setup) {
    ParsedBrokerAddress parsed = ParseBrokerAddress(setup.address);
    if (!parsed.address)
        return CreateUnusableSubscription(QStringLiteral("MQTT: ") + parsed.error);
    return std::make_unique<MqttSubscriber>(*std::move(parsed.address), std::move(setup));
}
