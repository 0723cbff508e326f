/*
 * Turns a finished ranking into the texts and numbers the live readers get; nothing is ranked
 * again here. Categories and entries keep the ranking's order, and each entry goes through
 * `resultOf`, whether ranked, unranked or forerunner. Beside the lists, `rankOf` gives the rank by
 * start number.
 */
#include "live/LiveRaceResults.h"

#include "race/ranking/RaceRanking.h"
#include "race/ranking/RaceStandings.h"

#include <algorithm>

namespace {

// As the results list names them: "Surname, First name".
QString nameOf(const Participant& participant) {
    const QString surname = participant.surname.trimmed();
    const QString firstName = participant.firstName.trimmed();
    // With one part missing the sum is just the other, without a comma; with both missing it is
    // empty.
    if (surname.isEmpty() || firstName.isEmpty())
        return surname + firstName;
    return surname + QStringLiteral(", ") + firstName;
}

// As the results window writes it, so that both show the same texts.
QString timeText(const std::optional<RaceTime>& time) {
    return time ? time->text : QString();
}

// A forerunner's label goes before any run's status. Otherwise the first run with a status
// decides: DNF in run 1 and DNS in run 2 give "DNF".
QString statusText(const RankedEntry& entry) {
    if (entry.standing == Standing::Forerunner)
        return ForerunnerCategory();
    for (const RunResult& run : entry.runs)
        if (run.status)
            return RunStatusText(*run.status);
    return {};
}

LiveResult resultOf(const RankedEntry& entry) {
    LiveResult result{.rank = entry.rank,
                      .entrant = LiveEntrant{.number = entry.participant.startNumber,
                                             .name = nameOf(entry.participant)},
                      .time = timeText(entry.total),
                      .behind = {},
                      .runs = {},
                      .status = statusText(entry)};
    // The leader and those tied with the leader are behind no one.
    if (entry.behind && entry.behind->milliseconds > 0)
        result.behind = u'+' + timeText(entry.behind);
    // A run with neither status nor time still adds an empty text, so the position in the list
    // stays the run's number.
    for (const RunResult& run : entry.runs)
        result.runs.append(run.status ? RunStatusText(*run.status) : timeText(run.time));
    return result;
}

} // namespace

LiveRaceResults LiveResultsOfRace(const RaceRanking& ranking) {
    LiveRaceResults live;
    for (const RankedCategory& category : ranking.categories) {
        LiveCategory shown{.name = category.name, .results = {}};
        for (const RankedEntry& entry : category.entries) {
            if (entry.standing == Standing::NotStarted)
                continue;
            // Entries with rank 0 stay in the list but get no place in `rankOf`.
            if (entry.rank > 0)
                live.rankOf.insert(entry.participant.startNumber, entry.rank);
            shown.results.push_back(resultOf(entry));
        }
        live.categories.push_back(std::move(shown));
    }
    // Forerunners are listed once a run of theirs has a time or a status.
    for (const RankedEntry& entry : ranking.forerunners)
        if (std::any_of(entry.runs.begin(), entry.runs.end(),
                        [](const RunResult& run) { return run.time || run.status; }))
            live.forerunners.push_back(resultOf(entry));
    return live;
}

std::optional<LiveRace> LiveRaceOf(const RaceStandings& standings) {
    if (!standings.raceOpen())
        return std::nullopt;
    // Passed on even if no ranking is there yet: an empty result means only that no race is open.
    return LiveRace{standings.ranking()};
}
