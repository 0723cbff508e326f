/*
 * Asks the loader for the server and turns a failed load into null plus a German message with the
 * loader's reason; `problem` stays untouched on success.
 */
#include "web/LiveWebModule.h"

#include "platform/ModuleLoader.h"

std::unique_ptr<LiveWebServer> LiveWebModule::Load(ModuleLoader& modules, const TickCounter& ticks,
                                                   QString& problem) {
    auto server = modules.make<LiveWebModule>(&ticks);
    if (!server) {
        problem = QStringLiteral("Die Live-Seite ist nicht verfügbar: %1").arg(server.why());
        return nullptr;
    }
    return std::move(*server);
}
