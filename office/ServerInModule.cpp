/*
 * Registers functions that load the server on the first create() and keep it for later calls. They
 * hold a plain this, so the object must outlive their use.
 */
#include "office/ServerInModule.h"

#include "office/BuiltInAutomation.h"

#include <stdexcept>
#include <utility>

void ServerInModule::registerWith(BuiltInAutomation& automation, const QString& programmaticId) {
    automation.registerServer(
        programmaticId, [this] { return server().create(); },
        [this]() -> std::shared_ptr<AutomationObject> {
            // Null lets BuiltInAutomation::attach() go on to its own record instead of loading a
            // server just to attach.
            return server_ ? server_->attach() : nullptr;
        });
}

AutomationServer& ServerInModule::server() {
    if (!server_) {
        Loaded<std::unique_ptr<AutomationServer>> loaded = load_();
        if (!loaded)
            throw std::runtime_error(loaded.why().toStdString());
        // Set only after a successful load, so the next create() after a failure tries again.
        server_ = std::move(*loaded);
    }
    return *server_;
}
