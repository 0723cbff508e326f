#pragma once

#include "race/ranking/RaceRanking.h"

#include <functional>
#include <memory>

class QWidget;

// The race results as the main window sees them: made when a race is first shown, never
// at start, so that a program without a race pays nothing for it.
class RaceResultsView {
public:
    virtual ~RaceResultsView() = default;
    // Shows the window, or brings it to the front.
    virtual void showInFront() = 0;
    // Connected to the protocol's new readings; ranks again while shown.
    virtual void protocolChanged() = 0;
    virtual QWidget* widget() = 0;
};

// `takeRanking` runs on the GUI thread and takes what a ranking needs (the newest reading
// of the protocol, the start list); the function it returns ranks on a worker thread. The file
// dialogs start in `documentsFolder`.
std::unique_ptr<RaceResultsView>
CreateRaceResultsView(std::function<std::function<RaceRanking()>()> takeRanking,
                      const QString& documentsFolder);
