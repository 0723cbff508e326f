#pragma once

#include "platform/ModuleInterface.h"
#include "web/LiveWebServer.h"

#include <QString>
#include <memory>

class ModuleLoader;

// The module that holds the live page's server, with the network, HTTP, WebSocket and
// QR code libraries: loaded when the operator first switches the page on.
struct LiveWebModule {
    KRONALT_MODULE_INTERFACE(LiveWebModule, "kronalt-web", "de.kronalt.LiveWebServer/1");
    using Factory = LiveWebServer*(const TickCounter* ticks);

    // The module's server; nothing without the module, and then `problem` says why.
    static std::unique_ptr<LiveWebServer> Load(ModuleLoader& modules, const TickCounter& ticks,
                                               QString& problem);
};
