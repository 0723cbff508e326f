#pragma once

#include "broker/BrokerPublication.h"
#include "broker/BrokerSubscription.h"
#include "platform/ModuleInterface.h"

#include <memory>

class ModuleLoader;

// The module that holds the broker's client, with Mosquitto's library and libsecret:
// loaded when publication is first switched on or the program starts as a results
// board, never by an operator who uses neither. It offers two interfaces.
struct BrokerPublicationModule {
    KRONALT_MODULE_INTERFACE(BrokerPublicationModule, "kronalt-broker",
                             "de.kronalt.BrokerPublication/1");
    using Factory = BrokerPublication*(const BrokerPublicationSetup* setup);
};

struct BrokerSubscriptionModule {
    KRONALT_MODULE_INTERFACE(BrokerSubscriptionModule, "kronalt-broker",
                             "de.kronalt.BrokerSubscription/1");
    using Factory = BrokerSubscription*(const BrokerSubscriptionSetup* setup);
};

namespace BrokerModule {
// The module's objects; without the module, ones that do nothing and say why.
std::unique_ptr<BrokerPublication> LoadPublication(ModuleLoader& modules,
                                                   const BrokerPublicationSetup& setup);
std::unique_ptr<BrokerSubscription> LoadSubscription(ModuleLoader& modules,
                                                     const BrokerSubscriptionSetup& setup);
} // namespace BrokerModule
