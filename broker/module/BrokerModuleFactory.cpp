// The broker's client as a module of its own (see BrokerModule.h).
#include "broker/BrokerModule.h"
#include "platform/FeatureModule.h"

KRONALT_FEATURE_FACTORY BrokerPublication*
KronaltCreateBrokerPublication(const BrokerPublicationSetup* setup) {
    return CreateBrokerPublication(*setup).release();
}

KRONALT_FEATURE_FACTORY BrokerSubscription*
KronaltCreateBrokerSubscription(const BrokerSubscriptionSetup* setup) {
    return CreateBrokerSubscription(*setup).release();
}
