#pragma once

#include "web/LiveWebServer.h"

#include <QString>
#include <memory>

class FeatureModule;

// The module that holds the live page's server, with the network, HTTP, WebSocket and
// QR code libraries: loaded when the operator first switches the page on.
namespace LiveWebModule {
inline constexpr auto name = "kronalt-web";
inline constexpr auto factory = "KronaltCreateLiveWebServer";
using Factory = LiveWebServer* (*)(const TickCounter* ticks);

// The module's server; nothing without the module, and then `problem` says why.
std::unique_ptr<LiveWebServer> Load(FeatureModule& module, const TickCounter& ticks,
                                    QString& problem);
} // namespace LiveWebModule
