/*
 * Starts servers through the functions registered for them and remembers the latest instance per
 * identifier by weak pointer, so the record keeps nothing alive. create() writes that record;
 * attach() reads it, but asks the server's own attach function first where there is one.
 */
#include "office/BuiltInAutomation.h"

#include <exception>
#include <utility>

void BuiltInAutomation::registerServer(const QString& programmaticId, ServerStart start,
                                       ServerAttach attach) {
    servers_.insert_or_assign(programmaticId, Server{std::move(start), std::move(attach)});
}

std::shared_ptr<AutomationObject> BuiltInAutomation::create(const QString& programmaticId) {
    const auto server = servers_.find(programmaticId);
    if (server == servers_.end())
        throw EAutomationError("No automation server is registered as " +
                               programmaticId.toStdString());

    std::shared_ptr<AutomationObject> instance;
    try {
        instance = server->second.start();
    } catch (const EAutomationError&) {
        // Passed on unchanged, so that the handler below does not wrap its message in a second
        // one.
        throw;
    } catch (const std::exception& error) {
        // The caller handles automation failures only; whatever stopped the server
        // from starting is one of them.
        throw EAutomationError("Cannot start " + programmaticId.toStdString() + ": " +
                               error.what());
    }
    if (!instance)
        throw EAutomationError("Cannot start " + programmaticId.toStdString());
    // Replaces the entry of an earlier instance, which lives on with its client but is no longer
    // found through this record.
    running_.insert_or_assign(programmaticId, instance);
    return instance;
}

std::shared_ptr<AutomationObject> BuiltInAutomation::attach(const QString& programmaticId) {
    const auto server = servers_.find(programmaticId);
    if (server != servers_.end() && server->second.attach) {
        // A null result falls through to the record below, while an exception leaves attach() at
        // once.
        if (std::shared_ptr<AutomationObject> instance = server->second.attach())
            return instance;
    }
    const auto entry = running_.find(programmaticId);
    if (entry != running_.end()) {
        if (std::shared_ptr<AutomationObject> instance = entry->second.lock())
            return instance;
        running_.erase(entry);
    }
    throw EAutomationError("No running instance of " + programmaticId.toStdString());
}
