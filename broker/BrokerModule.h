#pragma once

#include "broker/BrokerPublication.h"
#include "broker/BrokerSubscription.h"

#include <memory>

class FeatureModule;

// The module that holds the broker's client, with Mosquitto's library and libsecret:
// loaded when publication is first switched on or the program starts as a results
// board, never by an operator who uses neither.
namespace BrokerModule {
inline constexpr auto name = "kronalt-broker";
inline constexpr auto publicationFactory = "KronaltCreateBrokerPublication";
inline constexpr auto subscriptionFactory = "KronaltCreateBrokerSubscription";
using PublicationFactory = BrokerPublication* (*)(const BrokerPublicationSetup*);
using SubscriptionFactory = BrokerSubscription* (*)(const BrokerSubscriptionSetup*);

// The module's objects; without the module, ones that do nothing and say why.
std::unique_ptr<BrokerPublication> LoadPublication(FeatureModule& module,
                                                   const BrokerPublicationSetup& setup);
std::unique_ptr<BrokerSubscription> LoadSubscription(FeatureModule& module,
                                                     const BrokerSubscriptionSetup& setup);
} // namespace BrokerModule
