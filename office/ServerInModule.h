#pragma once

#include "office/AutomationServer.h"
#include "platform/Loaded.h"

#include <QString>
#include <functional>
#include <memory>
#include <utility>

class BuiltInAutomation;

// An automation server whose code is loaded at its first start (from a module, see
// ModuleLoader): registered like a built-in one, it costs nothing until a client
// creates an instance.
class ServerInModule {
public:
    // Loads the server, or says why it cannot be loaded.
    using Load = std::function<Loaded<std::unique_ptr<AutomationServer>>()>;

    explicit ServerInModule(Load load) : load_(std::move(load)) {}

    // Makes the server reachable under its identifier. Attaching before the first
    // start finds no instance, as with any server that has not run.
    void registerWith(BuiltInAutomation& automation, const QString& programmaticId);

    bool isLoaded() const { return server_ != nullptr; }

private:
    // Throws, with the reason, when the server cannot be loaded.
    AutomationServer& server();

    Load load_;
    std::unique_ptr<AutomationServer> server_;
};
