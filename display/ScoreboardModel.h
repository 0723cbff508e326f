#pragma once

#include "timing/DisplayLayout.h"
#include "timing/TimeDigits.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// A run as the board names it: its start number (none in a hand-edited protocol)
// and name.
struct BoardEntrant {
    std::optional<int> number;
    QString name;
    friend bool operator==(const BoardEntrant&, const BoardEntrant&) = default;
};

// The last run that crossed the finish line.
struct BoardFinisher {
    BoardEntrant entrant;
    // The run time as the protocol holds it, with the digits it was timed with.
    QString time;
    // Among the protocol's runs; nothing when the ranking has no place for it.
    std::optional<int> rank;
    // The place in its category ("2. in U12"), when a race file tells the categories.
    QString categoryRank;
    friend bool operator==(const BoardFinisher&, const BoardFinisher&) = default;
};

// What the audience display shows: the running time as the main display shows it,
// the run on course and the last finisher, in the display colours at the display's
// resolution. The window only paints it; it is told what changed, so that a clock
// tick repaints digits and never the texts.
class ScoreboardModel {
public:
    enum class Change { Time, Look, Entrants };
    using Listener = std::function<void(Change)>;

    void setListener(Listener listener) { listener_ = std::move(listener); }

    // The same value as the main display's row 1, at the same moment.
    void showTime(std::int32_t milliseconds);
    std::int32_t milliseconds() const { return milliseconds_; }
    const MainTimeFaces& faces() const { return faces_; }
    // The visible digits as text, "hh:mm.ss,hh" at hundredths, "hh:mm.ss" at seconds.
    QString timeText() const;

    // 0 whole seconds, 1 tenths, 2 hundredths; any other value shows hundredths.
    void setResolution(int acc);
    int resolution() const { return acc_; }
    // 6, 7 or 8: the digits the resolution shows, from the tens of hours on.
    int visibleDigits() const { return 6 + fractionDigits(); }
    int fractionDigits() const;

    void setColors(const DisplayColors& colors);
    const DisplayColors& colors() const { return colors_; }

    void setOnCourse(const std::optional<BoardEntrant>& entrant);
    void setLastFinisher(const std::optional<BoardFinisher>& finisher);
    const std::optional<BoardEntrant>& onCourse() const { return onCourse_; }
    const std::optional<BoardFinisher>& lastFinisher() const { return lastFinisher_; }
    // The two lines under the digits; empty while there is nobody to name.
    QString onCourseText() const;
    QString finisherText() const;

private:
    void changed(Change change) const;

    Listener listener_;
    std::int32_t milliseconds_ = 0;
    MainTimeFaces faces_ = MainTimeFacesOf({});
    int acc_ = 2;
    DisplayColors colors_;
    std::optional<BoardEntrant> onCourse_;
    std::optional<BoardFinisher> lastFinisher_;
};
