/*
 * Features that don't override createSettingsGroup() get a null group.
 */
#include "feature/Feature.h"

#include "settings/SettingsGroup.h"

std::unique_ptr<SettingsGroup> Feature::createSettingsGroup(QWidget& /*dialog*/) {
    return nullptr;
}
