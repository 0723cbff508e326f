/*
 * Turns a ranking into texts, with the headings first and then the rows of each category. A cell
 * belongs to a column only by its position, so headings and cells must be appended in the same
 * order. The time columns depend on the number of runs, and their times are kept beside the texts
 * at the same positions.
 */
#include "race/output/RaceResultsSheet.h"

namespace {

// A missing part takes the comma with it; with both missing the name is empty.
QString nameOf(const Participant& participant) {
    if (participant.firstName.isEmpty())
        return participant.surname;
    if (participant.surname.isEmpty())
        return participant.firstName;
    return participant.surname + QStringLiteral(", ") + participant.firstName;
}

// The first run with a status decides, with its reason after a colon. Only without one does the
// standing speak, so a forerunner with a run status shows that status. Ranked entries without a
// status get an empty cell.
QString statusOf(const RankedEntry& entry) {
    // With two runs, the run's column shows which run the status is of.
    for (const RunResult& result : entry.runs) {
        if (!result.status)
            continue;
        QString text = RunStatusText(*result.status);
        if (!result.reason.isEmpty())
            text += QStringLiteral(": ") + result.reason;
        return text;
    }
    if (entry.standing == Standing::Incomplete)
        return QStringLiteral("Durchgang offen");
    if (entry.standing == Standing::NotStarted)
        return QStringLiteral("ohne Zeit");
    if (entry.standing == Standing::Forerunner)
        return ForerunnerCategory();
    return QString();
}

QString timeText(const std::optional<RaceTime>& time) {
    return time ? time->text : QString();
}

} // namespace

// Blanks count as missing. Without a place and a valid date the dash goes too, and a race without
// a name is headed "Ergebnisliste".
QString RaceHeading(const Race& race) {
    QString heading =
        race.name.trimmed().isEmpty() ? QStringLiteral("Ergebnisliste") : race.name.trimmed();
    QStringList where;
    if (!race.place.trimmed().isEmpty())
        where.append(race.place.trimmed());
    if (race.date.isValid())
        where.append(race.date.toString(QStringLiteral("dd.MM.yyyy")));
    if (!where.isEmpty())
        heading += QStringLiteral(" – ") + where.join(QStringLiteral(", "));
    return heading;
}

RaceResultsSheet BuildRaceResultsSheet(const RaceRanking& ranking) {
    // A run count below one is treated as one run.
    const int runCount = std::max(1, ranking.race.runCount);
    RaceResultsSheet sheet;
    sheet.heading = RaceHeading(ranking.race);
    sheet.headings = {QStringLiteral("Rang"), QStringLiteral("Nr."), QStringLiteral("Name"),
                      QStringLiteral("Verein"), QStringLiteral("Jg.")};
    if (runCount > 1)
        for (int run = 1; run <= runCount; ++run) {
            // The size before appending is the index of the column about to be added. Two runs
            // give the time columns 5 to 8 with the status in 9; one run gives 5 and 6 with the
            // status in 7.
            sheet.timeColumns.push_back(int(sheet.headings.size()));
            sheet.headings.append(QStringLiteral("%1. Durchgang").arg(run));
        }
    sheet.timeColumns.push_back(int(sheet.headings.size()));
    sheet.headings.append(runCount > 1 ? QStringLiteral("Gesamt") : QStringLiteral("Zeit"));
    sheet.timeColumns.push_back(int(sheet.headings.size()));
    sheet.headings.append(QStringLiteral("Rückstand"));
    sheet.headings.append(QStringLiteral("Status"));

    // Sizes each row's times by the headings, so these must be complete before the first call.
    const auto addSection = [&](const QString& name, const std::vector<RankedEntry>& entries) {
        RaceResultsSheet::Section section{name, {}};
        for (const RankedEntry& entry : entries) {
            RaceResultsSheet::Row row;
            row.times.resize(std::size_t(sheet.headings.size()));
            const Participant& who = entry.participant;
            // An entry without a positive rank gets an empty cell, which keeps the later cells in
            // their columns.
            row.cells = {entry.rank > 0 ? QStringLiteral("%1.").arg(entry.rank) : QString(),
                         QString::number(who.startNumber), nameOf(who), who.club,
                         who.yearOfBirth ? QString::number(*who.yearOfBirth) : QString()};
            const auto addTime = [&row](const std::optional<RaceTime>& time) {
                // The time must be stored before the text is appended, while the number of cells
                // is still this column's index.
                row.times[std::size_t(row.cells.size())] = time;
                row.cells.append(timeText(time));
            };
            if (runCount > 1) {
                // A run with a status shows it in place of the time, and its entry in `times`
                // stays empty. The cells after these meet their headings when the entry has one
                // result per run.
                for (const RunResult& result : entry.runs) {
                    if (result.status)
                        row.cells.append(RunStatusText(*result.status));
                    else
                        addTime(result.time);
                }
            }
            addTime(entry.total);
            // The leader and those tied with the leader are behind no one.
            const bool behind = entry.behind && entry.behind->milliseconds > 0;
            addTime(behind ? entry.behind : std::nullopt);
            // The sign goes into the text only: the cell reads "+1,45" while the stored time stays
            // without it.
            if (behind)
                row.cells.back().prepend(u'+');
            row.cells.append(statusOf(entry));
            section.rows.push_back(std::move(row));
        }
        sheet.sections.push_back(std::move(section));
    };
    for (const RankedCategory& category : ranking.categories)
        addSection(category.name.isEmpty() ? QStringLiteral("Ohne Klasse") : category.name,
                   category.entries);
    // Timed, never ranked: after every category, as a list of their own.
    if (!ranking.forerunners.empty())
        addSection(ForerunnerCategory(), ranking.forerunners);
    return sheet;
}
