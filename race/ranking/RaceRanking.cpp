/*
 * Turns a start list and the recorded times and statuses into standings per category. RankRace
 * collects one entry per start number, fills in its runs, finds how many runs count so far, lets
 * decideStanding judge each entry, and then sorts and ranks each category. Forerunners and
 * unlisted numbers are split off before the ranking. Times are whole milliseconds cut to their
 * timed digits, so sums and comparisons are exact.
 */
#include "race/ranking/RaceRanking.h"

#include "protocol/format/TimeText.h"

#include <QHash>
#include <algorithm>
#include <tuple>

namespace {

// Milliseconds below the resolution a time was timed with say nothing about the run.
std::int32_t asTimed(std::int32_t milliseconds, int fractionDigits) {
    // The clamp keeps the index inside the table. 12345 ms timed with 2 digits loses 12345 % 10 =
    // 5 and becomes 12340; with 1 digit it becomes 12300.
    const int digits = std::clamp(fractionDigits, 0, 3);
    static constexpr std::int32_t units[] = {1000, 100, 10, 1};
    return milliseconds - milliseconds % units[digits];
}

RaceTime timeOf(std::int32_t milliseconds, int fractionDigits) {
    const std::int32_t timed = asTimed(milliseconds, fractionDigits);
    return RaceTime{timed, fractionDigits, TimeToText(timed, fractionDigits)};
}

RaceTime timeOf(const TimedRun& run) {
    RaceTime time = timeOf(run.milliseconds, run.fractionDigits);
    // The text as recorded wins over the one formatted from the milliseconds, and only the text:
    // the comparison still uses the cut value. CategoryPlaces::of matches runs against this text.
    if (!run.timeText.trimmed().isEmpty())
        time.text = run.timeText.trimmed();
    return time;
}

// Sums of times keep every digit they were timed with, so the sum is exact.
RaceTime sumOf(const RaceTime& a, const RaceTime& b) {
    // For example 12340 ms with 2 digits and 13500 ms with 1 digit give 25840 ms with 2 digits.
    return timeOf(a.milliseconds + b.milliseconds, std::max(a.fractionDigits, b.fractionDigits));
}

Standing standingOf(RunStatus status) {
    switch (status) {
    case RunStatus::Dnf:
        return Standing::Dnf;
    case RunStatus::Dns:
        return Standing::Dns;
    case RunStatus::Dsq:
        return Standing::Dsq;
    }
    // A value that matches no case counts as DNF.
    return Standing::Dnf;
}

// `rankedRuns`: how many of the runs, from the first, count for the ranking so far.
void decideStanding(RankedEntry& entry, std::size_t rankedRuns) {
    bool complete = true;
    bool any = false;
    for (std::size_t run = 0; run < entry.runs.size(); ++run) {
        const RunResult& result = entry.runs[run];
        // Looks at all runs, even those after rankedRuns, and returns at the first status, before
        // a total is set. So a DNS already entered for the second run takes a participant out
        // while the first run is still being ranked.
        if (result.status) {
            entry.standing = standingOf(*result.status);
            return;
        }
        // A missing time matters only in the runs that count so far: with rankedRuns 1, an empty
        // second run still leaves the entry complete.
        complete = complete && (run >= rankedRuns || result.time.has_value());
        any = any || result.time.has_value();
    }
    // The bounds make front() and the indices below valid, and `complete` guarantees that each of
    // the times added up is there.
    if (complete && rankedRuns > 0 && rankedRuns <= entry.runs.size()) {
        entry.standing = Standing::Ranked;
        entry.total = entry.runs.front().time;
        for (std::size_t run = 1; run < rankedRuns; ++run)
            entry.total = sumOf(*entry.total, *entry.runs[run].time);
    } else {
        entry.standing = any ? Standing::Incomplete : Standing::NotStarted;
    }
}

// The time that orders an unranked entry among its group: its first time, if any.
std::int32_t firstTime(const RankedEntry& entry) {
    for (const RunResult& run : entry.runs)
        if (run.time)
            return run.time->milliseconds;
    return 0;
}

void rankCategory(RankedCategory& category, const QHash<int, std::size_t>& startOrder) {
    const auto order = [&startOrder](const RankedEntry& entry) {
        return startOrder.value(entry.participant.startNumber, startOrder.size());
    };
    const auto key = [&order](const RankedEntry& entry) {
        // Standing comes first in the key, so the enum's order is the order of the groups and must
        // not be rearranged lightly. Ranked entries compare by total, incomplete ones by their
        // first time, and the rest have time 0 and fall through to the start order.
        const bool timed =
            entry.standing == Standing::Ranked || entry.standing == Standing::Incomplete;
        const std::int32_t time =
            entry.total ? entry.total->milliseconds : (timed ? firstTime(entry) : 0);
        // Ties go by start number; the start order only decides among statuses.
        return std::tuple{static_cast<int>(entry.standing), time,
                          timed ? entry.participant.startNumber : 0, order(entry)};
    };
    std::stable_sort(
        category.entries.begin(), category.entries.end(),
        [&key](const RankedEntry& a, const RankedEntry& b) { return key(a) < key(b); });

    const RankedEntry* leader = nullptr;
    for (std::size_t place = 0; place < category.entries.size(); ++place) {
        RankedEntry& entry = category.entries[place];
        // The sort has put the ranked entries in front, so the first other standing ends the loop;
        // the entries after it keep rank 0 and no time behind.
        if (entry.standing != Standing::Ranked)
            break;
        if (!leader)
            leader = &entry;
        const RankedEntry* previous = place > 0 ? &category.entries[place - 1] : nullptr;
        const bool tied = previous && previous->total->milliseconds == entry.total->milliseconds;
        // Totals of 40.00, 41.00, 41.00 and 42.00 get ranks 1, 2, 2 and 4: a tie copies the rank
        // before it, any other entry takes its position plus one.
        entry.rank = tied ? previous->rank : static_cast<int>(place + 1);
        entry.behind = timeOf(entry.total->milliseconds - leader->total->milliseconds,
                              std::max(entry.total->fractionDigits, leader->total->fractionDigits));
    }
}

} // namespace

QString UnlistedCategory() {
    return QStringLiteral("Nicht in der Startliste");
}

QString ForerunnerCategory() {
    return QStringLiteral("Vorläufer");
}

bool IsForerunner(const Participant& participant) {
    // Spaces around the name and its case do not matter, so " vorläufer " counts too.
    return participant.category.trimmed().compare(ForerunnerCategory(), Qt::CaseInsensitive) == 0;
}

RaceRanking RankRace(const Race& race, const std::vector<Participant>& startList,
                     const RaceRuns& runs) {
    // At least one run, so that every entry has a first RunResult.
    const int runCount = std::max(1, race.runCount);
    RaceRanking ranking{race, 1, {}, {}};

    std::vector<RankedEntry> entries;
    QHash<int, std::size_t> entryOf;
    QHash<int, std::size_t> startOrder;
    const auto add = [&](const Participant& participant) {
        entryOf.insert(participant.startNumber, entries.size());
        startOrder.insert(participant.startNumber, entries.size());
        entries.push_back(RankedEntry{participant, std::vector<RunResult>(std::size_t(runCount)),
                                      Standing::NotStarted, 0, std::nullopt, std::nullopt});
    };
    // A start number listed twice keeps its first line; later ones are ignored.
    for (const Participant& participant : startList)
        if (!entryOf.contains(participant.startNumber))
            add(participant);
    const auto resultOf = [&](int startNumber, int run) -> RunResult* {
        // Tested before add(), so a result for a run outside the race does not create an entry for
        // an unlisted number.
        if (run < 1 || run > runCount)
            return nullptr;
        if (!entryOf.contains(startNumber))
            add(Participant{startNumber, {}, {}, {}, UnlistedCategory(), std::nullopt});
        // The pointer holds only until the next add(), which may move the vector's storage; the
        // loops below use it at once and ask again for each record.
        return &entries[entryOf.value(startNumber)].runs[std::size_t(run - 1)];
    };

    for (const TimedRun& timed : runs.times)
        if (RunResult* result = resultOf(timed.startNumber, timed.run))
            result->time = timeOf(timed);
    // Time and status are stored side by side; decideStanding checks the status first, which is
    // how it outweighs the time.
    for (const StatusEntry& status : runs.statuses)
        if (RunResult* result = resultOf(status.startNumber, status.run)) {
            result->status = status.status;
            result->reason = status.status == RunStatus::Dsq ? status.reason : QString();
        }

    const auto forerunner = [](const RankedEntry& entry) {
        return IsForerunner(entry.participant) ||
               entry.participant.category == UnlistedCategory();
    };
    // Only times of participants who can be ranked move the race on. A forerunner finishing the
    // second run leaves rankedRuns at 1, otherwise everybody else would turn incomplete.
    for (const TimedRun& timed : runs.times)
        if (timed.run <= runCount && entryOf.contains(timed.startNumber) &&
            !forerunner(entries[entryOf.value(timed.startNumber)]))
            ranking.rankedRuns = std::max(ranking.rankedRuns, timed.run);

    QHash<QString, std::size_t> categoryOf;
    // From here on entries are moved out one by one, so entryOf must no longer be used to reach
    // them.
    for (RankedEntry& entry : entries) {
        decideStanding(entry, std::size_t(ranking.rankedRuns));
        if (forerunner(entry)) {
            // Overrides what decideStanding found, a status included, and drops the total so that
            // none is shown as a result; the single runs stay.
            entry.standing = Standing::Forerunner;
            entry.total.reset();
            ranking.forerunners.push_back(std::move(entry));
            continue;
        }
        const QString& name = entry.participant.category;
        if (!categoryOf.contains(name)) {
            categoryOf.insert(name, ranking.categories.size());
            ranking.categories.push_back(RankedCategory{name, {}});
        }
        ranking.categories[categoryOf.value(name)].entries.push_back(std::move(entry));
    }
    for (RankedCategory& category : ranking.categories)
        rankCategory(category, startOrder);
    // The start list's forerunners keep their order; numbers it does not hold follow.
    std::stable_sort(ranking.forerunners.begin(), ranking.forerunners.end(),
                     [](const RankedEntry& a, const RankedEntry& b) {
                         // Listed forerunners all get the same key, so the stable sort leaves them
                         // in start list order; unlisted ones compare greater and go by number.
                         const auto key = [](const RankedEntry& entry) {
                             const bool unlisted = entry.participant.category == UnlistedCategory();
                             return std::pair{unlisted, unlisted ? entry.participant.startNumber : 0};
                         };
                         return key(a) < key(b);
                     });
    return ranking;
}
