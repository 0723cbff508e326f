#pragma once

#include "platform/Automation.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

// The automation of this machine: servers built into the program, each started by
// a function registered under its programmatic identifier. An instance counts as
// running while its client holds it, so attach() finds it until it is released;
// a server that keeps running on its own (as a spreadsheet program left open for the
// user does) registers how to attach to it instead.
class BuiltInAutomation final : public Automation {
public:
    // Starts one instance; may throw (the server is unavailable on this machine).
    using ServerStart = std::function<std::shared_ptr<AutomationObject>()>;
    // Connects to the server's running instance; throws EAutomationError when none runs.
    using ServerAttach = std::function<std::shared_ptr<AutomationObject>()>;

    // Makes a server available to create() and attach(); a later registration under the
    // same identifier replaces the earlier one.
    void registerServer(const QString& programmaticId, ServerStart start,
                        ServerAttach attach = nullptr);

    std::shared_ptr<AutomationObject> create(const QString& programmaticId) override;
    std::shared_ptr<AutomationObject> attach(const QString& programmaticId) override;

private:
    struct Server {
        ServerStart start;
        ServerAttach attach;
    };

    std::map<QString, Server> servers_;
    std::map<QString, std::weak_ptr<AutomationObject>> running_;
};
