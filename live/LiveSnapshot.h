#pragma once

#include "protocol/format/ParsedProtocol.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What spectators see of the timing at one moment: the running time, the run it belongs
// to, the last finishers and the results. Plain values, built from the protocol and the
// run's clock; it crosses threads by copy, so the GUI thread never waits for a reader.

enum class LiveRunState { Ready, Running, Stopped };

// The running time as a time base a client counts on from: `runTime` milliseconds held
// at the tick counter's reading `tick`. While a run is going, the time at a later
// reading is runTime plus the ticks gone by since; otherwise it stands still.
struct LiveClock {
    LiveRunState state = LiveRunState::Ready;
    std::int32_t runTime = 0;
    std::uint32_t tick = 0;
    // The resolution of the time display: digits after the comma, 0 to 2.
    int fractionDigits = 2;

    std::int32_t runTimeAt(std::uint32_t now) const;

    friend bool operator==(const LiveClock&, const LiveClock&) = default;
};

struct LiveEntrant {
    std::optional<int> number{};
    QString name{};

    friend bool operator==(const LiveEntrant&, const LiveEntrant&) = default;
};

// A finished run: its time as the protocol holds it, its rank in its category.
struct LiveFinisher {
    LiveEntrant entrant{};
    QString time{};
    int rank = 0;

    friend bool operator==(const LiveFinisher&, const LiveFinisher&) = default;
};

struct LiveResult {
    int rank = 0; // 0: not ranked
    LiveEntrant entrant{};
    // In a race: the total of the runs ranked so far.
    QString time{};
    // The time behind the category's first ("+2,31"); empty for the first.
    QString behind{};
    // In a race only: each run's time or status, empty while the run is to come.
    QStringList runs{};
    // In a race only: why the entry is not ranked ("DNF", "DNS", "DSQ", "Vorläufer");
    // empty while it is ranked or a run is to come.
    QString status{};

    friend bool operator==(const LiveResult&, const LiveResult&) = default;
};

struct LiveCategory {
    // Empty when no race sorts the runs into categories: then all runs are one.
    QString name{};
    std::vector<LiveResult> results{};

    friend bool operator==(const LiveCategory&, const LiveCategory&) = default;
};

struct LiveSnapshot {
    LiveClock clock{};
    // The run the clock shows: going (Running) or just stopped (Stopped).
    std::optional<LiveEntrant> onCourse{};
    // Newest first.
    std::vector<LiveFinisher> lastFinishers{};
    std::vector<LiveCategory> categories{};
    // The runs of the open race (1 or 2); 0 without a race.
    int raceRuns = 0;
    // Timed in the open race and never ranked.
    std::vector<LiveResult> forerunners{};

    friend bool operator==(const LiveSnapshot&, const LiveSnapshot&) = default;
};

// The category a run belongs to; an empty name for none.
using CategoryOfRun = std::function<QString(const ProtocolRun& run)>;

struct RaceRanking;

// The open race as ranked from its record, shared read-only across threads; null until
// the race's first ranking is there.
struct LiveRace {
    std::shared_ptr<const RaceRanking> ranking{};

    friend bool operator==(const LiveRace&, const LiveRace&) = default;
};

struct LiveOptions {
    // How many of the last finishers are shown.
    int lastFinishers = 5;
    // Sorts the protocol's runs into categories; without it every run is in one unnamed
    // category.
    CategoryOfRun categoryOf{};
    // Set while a race is open: its results take the place of the protocol's runs.
    std::optional<LiveRace> race{};
};

// Ranks the finished runs of a reading of the protocol, each category on its own
// (categories in the order their first run appears). Runs without a stop line are not
// results: the one still going is the run on course, the others are left out. While a
// race is open the results are the race's, one row per participant who has one, and the
// last finishers have their place in the race.
LiveSnapshot BuildLiveSnapshot(const LiveClock& clock, const ParsedProtocol& protocol,
                               const LiveOptions& options = {});

// A time as the page shows it: "1.05,43", "59,9", "0,94".
QString LiveTimeText(std::int32_t milliseconds, int fractionDigits);
