#pragma once

#include "platform/Automation.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

// The automation of this machine: servers built into the program, each started by
// a function registered under its programmatic identifier. An instance counts as
// running while its client holds it, so attach() finds it until it is released.
class BuiltInAutomation final : public Automation {
public:
    // Starts one instance; may throw (the server is unavailable on this machine).
    using ServerStart = std::function<std::shared_ptr<AutomationObject>()>;

    // Makes a server available to create(); a later registration under the same
    // identifier replaces the earlier one.
    void registerServer(const QString& programmaticId, ServerStart start);

    std::shared_ptr<AutomationObject> create(const QString& programmaticId) override;
    std::shared_ptr<AutomationObject> attach(const QString& programmaticId) override;

private:
    std::map<QString, ServerStart> servers_;
    std::map<QString, std::weak_ptr<AutomationObject>> running_;
};
