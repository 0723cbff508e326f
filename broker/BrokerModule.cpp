#include "broker/BrokerModule.h"

#include "platform/FeatureModule.h"

namespace {

QString missing(const FeatureModule& module) {
    return QStringLiteral("MQTT: das Modul für den Broker fehlt (%1)").arg(module.errorString());
}

} // namespace

namespace BrokerModule {

std::unique_ptr<BrokerPublication> LoadPublication(FeatureModule& module,
                                                   const BrokerPublicationSetup& setup) {
    const auto make = module.function<PublicationFactory>(publicationFactory);
    if (make == nullptr)
        return CreateUnusablePublication(missing(module));
    return std::unique_ptr<BrokerPublication>(make(&setup));
}

std::unique_ptr<BrokerSubscription> LoadSubscription(FeatureModule& module,
                                                     const BrokerSubscriptionSetup& setup) {
    const auto make = module.function<SubscriptionFactory>(subscriptionFactory);
    if (make == nullptr)
        return CreateUnusableSubscription(missing(module));
    return std::unique_ptr<BrokerSubscription>(make(&setup));
}

} // namespace BrokerModule
