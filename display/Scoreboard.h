#pragma once

#include "display/ScoreboardModel.h"
#include "protocol/format/ProtocolRuns.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QScreen;
class RunController;
class ScoreboardWindow;
class TimeDisplay;
struct Settings;

// The audience display: its model, fed from the main display and the run, and its
// window. The time comes from the main display's own ShowTime, so the board shows
// the same value at the same moment, with no clock of its own that could drift. The
// run on course and the last finisher are read from the protocol after each command
// and each change of the protocol.
class Scoreboard final : public QObject {
    Q_OBJECT
public:
    using ProtocolLines = std::function<QStringList()>;
    // The place of a finished run in its category ("2. in U12"); empty when none is
    // known. Given by whatever knows the categories, such as an open race file.
    using CategoryRankOf = std::function<QString(const ProtocolRun& run)>;

    Scoreboard(TimeDisplay& mainDisplay, const RunController& run, ProtocolLines protocolLines,
               const Settings& settings);
    ~Scoreboard() override;

    // Shows the board on that screen, in front.
    void showOn(QScreen* screen);
    // The display colours and the resolution, after start-up and after the settings.
    void showSettings(const Settings& settings);
    // The protocol changed: the names are read again once the burst of changes is over.
    void protocolChanged();
    // Replaces the place in the category; the last finisher gets its own at once.
    void setCategoryRank(CategoryRankOf categoryRankOf);

    ScoreboardModel& model() { return model_; }
    ScoreboardWindow& window() { return *window_; }

private:
    void readEntrants();
    void showCategoryRank();

    const RunController& run_;
    const ProtocolLines protocolLines_;
    CategoryRankOf categoryRankOf_;
    // The run the last finisher was read from, for its place in the category.
    std::optional<ProtocolRun> lastFinished_;
    ScoreboardModel model_;
    const std::unique_ptr<ScoreboardWindow> window_;
    bool readPending_ = false;
};
