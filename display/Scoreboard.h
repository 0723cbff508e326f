#pragma once

#include "display/ScoreboardModel.h"
#include "protocol/format/ParsedProtocol.h"

#include <QObject>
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
// run on course and the last finisher are taken from the newest reading of the
// protocol after each command and each new reading.
class Scoreboard final : public QObject {
    Q_OBJECT
public:
    // The place of a finished run in its category ("2. in U12"); empty when none is
    // known. Given by whatever knows the categories, such as an open race file.
    using CategoryRankOf = std::function<QString(const ProtocolRun& run)>;

    Scoreboard(TimeDisplay& mainDisplay, const RunController& run, const Settings& settings);
    ~Scoreboard() override;

    // Shows the board on that screen, in front.
    void showOn(QScreen* screen);
    // The display colours and the resolution, after start-up and after the settings.
    void showSettings(const Settings& settings);
    // The protocol as the feed read it after a burst of changes: the names follow it.
    void protocolParsed(const ParsedProtocolPtr& protocol);
    // Replaces the place in the category; the last finisher gets its own at once.
    void setCategoryRank(CategoryRankOf categoryRankOf);

    ScoreboardModel& model() { return model_; }
    ScoreboardWindow& window() { return *window_; }

private:
    void readEntrants();
    void showCategoryRank();

    const RunController& run_;
    ParsedProtocolPtr protocol_ = EmptyParsedProtocol();
    CategoryRankOf categoryRankOf_;
    // The run the last finisher was read from, for its place in the category.
    std::optional<ProtocolRun> lastFinished_;
    ScoreboardModel model_;
    const std::unique_ptr<ScoreboardWindow> window_;
};
