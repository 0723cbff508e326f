#pragma once

#include "race/ranking/RaceRanking.h"

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// What the window's context menu on a participant asks the race for: a time of the
// participant's run corrected, or a status lifted; with the run of the race when the
// operator pointed at one of its columns.
struct RaceRunRequests {
    using Request = std::function<void(int startNumber, std::optional<int> raceRun)>;
    Request correctTime;
    Request liftStatus;
};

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
    // Offers the corrections in the context menu of a participant's row.
    virtual void setRunRequests(RaceRunRequests requests) = 0;
    // Says, in a line of the window, that the protocol's text edited by hand changes no
    // result of the race and how a time is corrected instead.
    virtual void showHandEditNotice() = 0;
};

// `takeRanking` runs on the GUI thread and takes what a ranking needs (the newest reading
// of the protocol, the start list); the function it returns ranks on a worker thread. The file
// dialogs start in `documentsFolder`.
std::unique_ptr<RaceResultsView>
CreateRaceResultsView(std::function<std::function<RaceRanking()>()> takeRanking,
                      const QString& documentsFolder);
