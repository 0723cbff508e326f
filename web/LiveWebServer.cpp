/*
 * Picks the threaded implementation, whose constructor returns only once the server object exists
 * on its thread.
 */
#include "web/LiveWebServer.h"

#include "web/ThreadedLiveWebServer.h"

std::unique_ptr<LiveWebServer> CreateLiveWebServer(const TickCounter& ticks,
                                                   const LiveWebLimits& limits) {
    return std::make_unique<ThreadedLiveWebServer>(ticks, limits);
}
