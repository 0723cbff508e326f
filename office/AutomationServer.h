#pragma once

#include "platform/Automation.h"

#include <memory>

// An automation server as the program reaches it: its instances are started and
// attached to through this interface, so that a server whose code lives in a module
// of its own (see ModuleLoader) is reached the same way as one built in.
class AutomationServer {
public:
    virtual ~AutomationServer() = default;
    // Starts a new instance, which becomes the running one.
    virtual std::shared_ptr<AutomationObject> create() = 0;
    // Connects to the running instance; throws EAutomationError when none runs.
    virtual std::shared_ptr<AutomationObject> attach() = 0;
};
