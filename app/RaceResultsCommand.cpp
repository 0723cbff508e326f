/*
 * Produces race results without a window: the race file is opened, its start list and the runs
 * drawn from its timing record are ranked, and the ranking is written as JSON or CSV.
 */
#include "app/RaceResultsCommand.h"

#include "race/RaceFile.h"
#include "race/RaceRecord.h"
#include "race/output/RaceResultsText.h"
#include "race/ranking/RaceRanking.h"

ResultsOutcome PrintRaceResults(const QString& raceFile, const QString& format) {
    // Tested before the file is opened, so when format and file are both bad, the format is what
    // gets reported.
    if (format != u"csv" && format != u"json")
        return {
            1, {}, QStringLiteral("Das Format „%1“ gibt es nicht: csv oder json.\n").arg(format)};
    try {
        const std::unique_ptr<RaceFile> file = RaceFile::open(raceFile);
        const RaceRanking ranking =
            RankRace(file->race(), file->startList(), RaceRunsOfRecord(file->timingRecord()));
        if (format == u"json")
            return {0, RaceResultsJson(ranking), {}};
        return {0, RaceResultsCsv(BuildRaceResultsSheet(ranking)), {}};
    } catch (const ERaceFileError& error) {
        return {1, {}, error.message() + u'\n'};
    }
}
