#include "office/ServerInModule.h"

#include "office/BuiltInAutomation.h"

#include <stdexcept>

void ServerInModule::registerWith(BuiltInAutomation& automation, const QString& programmaticId) {
    automation.registerServer(
        programmaticId, [this] { return server().create(); },
        [this]() -> std::shared_ptr<AutomationObject> {
            return server_ ? server_->attach() : nullptr;
        });
}

AutomationServer& ServerInModule::server() {
    if (!server_) {
        QString why;
        server_ = load_(why);
        if (!server_)
            throw std::runtime_error(why.toStdString());
    }
    return *server_;
}
