// The broker's client as a module of its own (see BrokerModule.h).
#include "broker/BrokerModule.h"

namespace {

BrokerPublication* CreatePublication(const BrokerPublicationSetup* setup) {
    return CreateBrokerPublication(*setup).release();
}

BrokerSubscription* CreateSubscription(const BrokerSubscriptionSetup* setup) {
    return CreateBrokerSubscription(*setup).release();
}

} // namespace

KRONALT_MODULE_FACTORY(BrokerPublicationModule, CreatePublication)
KRONALT_MODULE_FACTORY(BrokerSubscriptionModule, CreateSubscription)
