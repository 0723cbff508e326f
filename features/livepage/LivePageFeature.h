#pragma once

#include "feature/Feature.h"
#include "features/livepage/LivePublication.h"

#include <memory>

class QAction;
struct FeatureContext;
struct Settings;

// The live page for spectators: switched on by its port in the settings, its server made
// from the web module at the first switching on, its address and QR code shown then and
// again from the protocol's pop-up item "Live-Seite" (Ctrl+L) while the page is served.
class LivePageFeature final : public Feature {
public:
    explicit LivePageFeature(FeatureContext& context);
    ~LivePageFeature() override;

    void start() override;
    std::unique_ptr<SettingsGroup> createSettingsGroup(QWidget& dialog) override;

    // Shows the page's address and QR code in front; nothing while the page is not served.
    void showLivePageAddress();
    QAction* showAction() const { return showAction_; }
    LivePublication& publication() const { return *publication_; }

private:
    void followSettings();
    void showRaceResults();

    FeatureContext& context_;
    QAction* const showAction_;
    const std::unique_ptr<LivePublication> publication_;
};
