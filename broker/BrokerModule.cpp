/*
 * Asks the module loader for the broker's client objects and hands their ownership to the caller.
 * If the module can't be loaded, the caller still gets an object, whose status text carries the
 * loader's reason, so callers need no separate path for a missing module.
 */
#include "broker/BrokerModule.h"

#include "platform/ModuleLoader.h"

namespace {

QString missing(const QString& why) {
    return QStringLiteral("MQTT: das Modul für den Broker fehlt (%1)").arg(why);
}

} // namespace

namespace BrokerModule {

std::unique_ptr<BrokerPublication> LoadPublication(ModuleLoader& modules,
                                                   const BrokerPublicationSetup& setup) {
    auto publication = modules.make<BrokerPublicationModule>(&setup);
    if (!publication)
        return CreateUnusablePublication(missing(publication.why()));
    return std::move(*publication);
}

std::unique_ptr<BrokerSubscription> LoadSubscription(ModuleLoader& modules,
                                                     const BrokerSubscriptionSetup& setup) {
    auto subscription = modules.make<BrokerSubscriptionModule>(&setup);
    if (!subscription)
        return CreateUnusableSubscription(missing(subscription.why()));
    return std::move(*subscription);
}

} // namespace BrokerModule
