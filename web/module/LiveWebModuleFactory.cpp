// The live page's server as a module of its own (see LiveWebModule.h).
#include "platform/FeatureModule.h"
#include "web/LiveWebModule.h"

KRONALT_FEATURE_FACTORY LiveWebServer* KronaltCreateLiveWebServer(const TickCounter* ticks) {
    return CreateLiveWebServer(*ticks).release();
}
