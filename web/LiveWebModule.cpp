#include "web/LiveWebModule.h"

#include "platform/FeatureModule.h"

std::unique_ptr<LiveWebServer> LiveWebModule::Load(FeatureModule& module, const TickCounter& ticks,
                                                   QString& problem) {
    if (const auto make = module.function<Factory>(factory))
        return std::unique_ptr<LiveWebServer>(make(&ticks));
    problem = QStringLiteral("Die Live-Seite ist nicht verfügbar: %1").arg(module.errorString());
    return nullptr;
}
