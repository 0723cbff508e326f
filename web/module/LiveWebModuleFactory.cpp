// The live page's server as a module of its own (see LiveWebModule.h).
#include "web/LiveWebModule.h"

namespace {

LiveWebServer* CreateServer(const TickCounter* ticks) {
    return CreateLiveWebServer(*ticks).release();
}

} // namespace

KRONALT_MODULE_FACTORY(LiveWebModule, CreateServer)
