#pragma once

#include <QObject>
#include <memory>

class QWidget;
class SettingsGroup;

// A part of the program beside the run itself (the results, the audience display, the
// live page, …): a controller that wires itself to the main window through its
// FeatureContext when made, makes its windows and loads its module at first use, and
// is told of start-up and shutdown in the window's fixed order. A QObject, so that what
// it connected goes with it.
class Feature : public QObject {
public:
    ~Feature() override = default;

    // After start-up: the settings loaded, the backup read, the port opened.
    virtual void start() {}
    // At shutdown, before the settings and the protocol are written for the last time.
    virtual void finish() {}
    // The feature's group in the settings dialog, made with the dialog as its parent
    // when the dialog is first opened; most features have none.
    virtual std::unique_ptr<SettingsGroup> createSettingsGroup(QWidget& dialog);

protected:
    Feature() = default;
};
