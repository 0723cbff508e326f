/*
 * Carries one ImportOutcome by value through the import: reportOf turns the reading result into
 * messages, then take stores the participants and writes the success text. Whatever ends the
 * import goes through failed, which sets exit code 1. Rejected rows alone only add lines to `err`.
 */
#include "app/StartListImportCommand.h"

#include "platform/Errors.h"
#include "race/RaceFileSession.h"
#include "race/import/StartListImport.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace {

// Appends to `err`, so row messages gathered earlier stay in front of the final reason.
ImportOutcome failed(ImportOutcome outcome, const QString& text) {
    outcome.err += text + u'\n';
    outcome.exitCode = 1;
    return outcome;
}

// The rows that failed; an outcome that has failed when nothing can be taken.
ImportOutcome reportOf(const StartListImport& read, const QString& startList) {
    if (!read.error.isEmpty())
        return failed({}, QStringLiteral("Startliste „%1“: %2")
                              .arg(QDir::toNativeSeparators(startList), read.error));
    ImportOutcome outcome;
    for (const FailedRow& row : read.failedRows)
        outcome.err += QStringLiteral("Zeile %1: %2\n").arg(row.row).arg(row.reason);
    // With ten rows of which two fail, `err` has two lines and the exit code stays 0; only when no
    // row is left does the import fail.
    if (read.participants.empty())
        return failed(outcome, QStringLiteral("Keine Zeile der Startliste übernommen."));
    return outcome;
}

ImportOutcome take(ImportOutcome outcome, const StartListImport& read, RaceSession& race) {
    QString reason;
    if (!race.replaceStartList(read.participants, &reason))
        return failed(outcome, reason);
    outcome.out = QStringLiteral("%1 Teilnehmer in „%2“ übernommen.\n")
                      .arg(read.participants.size())
                      .arg(QDir::toNativeSeparators(race.path()));
    return outcome;
}

} // namespace

ImportOutcome ImportStartListIntoRaceFile(const QString& startList, const QString& raceFile) {
    if (raceFile.isEmpty())
        return failed({}, QStringLiteral("Keine Renndatei angegeben: --import DATEI RENNDATEI"));
    // Read before the race file is made, so that a list that gives nothing makes none.
    const StartListImport read = ReadStartListFile(startList);
    const ImportOutcome outcome = reportOf(read, startList);
    if (outcome.exitCode != 0)
        return outcome;
    try {
        // A new race takes the file name up to its last dot: "cup.day1.race" becomes "cup.day1".
        // An existing file is opened instead, and these starting values are not used.
        const QFileInfo info(raceFile);
        const std::unique_ptr<RaceSession> race =
            info.exists() ? OpenRaceSession(raceFile)
                          : CreateRaceSession(raceFile, Race{.name = info.completeBaseName(),
                                                             .date = QDate::currentDate(),
                                                             .place = {},
                                                             .organiser = {},
                                                             .runCount = 1});
        // Passes on the outcome from reportOf, so the rejected rows are still named after a
        // successful import.
        return take(outcome, read, *race);
    } catch (const KronaltError& error) {
        // Reached when opening, creating or filling the race file throws a KronaltError; other
        // exceptions go on to the caller.
        return failed(outcome, QString::fromLocal8Bit(error.what()));
    }
}
