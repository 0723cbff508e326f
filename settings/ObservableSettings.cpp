/*
 * Swaps in changed settings first, then signals old and new; equal ones change nothing.
 */
#include "settings/ObservableSettings.h"

#include <utility>

void ObservableSettings::set(const Settings& now) {
    if (now == settings_)
        return;
    const Settings old = std::exchange(settings_, now);
    emit changed(old, settings_);
}
