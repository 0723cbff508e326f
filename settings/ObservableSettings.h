#pragma once

#include "settings/Settings.h"

#include <QObject>

// The settings in force, and the one place that tells a change: whoever applies
// settings (start-up, the settings dialog) sets them here, and whoever follows them
// listens. The object stays the same for the program's life, so a class that reads the
// settings at its next command may keep a reference to current().
class ObservableSettings final : public QObject {
    Q_OBJECT
public:
    explicit ObservableSettings(QObject* parent = nullptr) : QObject(parent) {}

    const Settings& current() const { return settings_; }
    // Takes `now` into force; tells the listeners only when anything differs.
    void set(const Settings& now);

signals:
    void changed(const Settings& old, const Settings& now);

private:
    Settings settings_;
};
