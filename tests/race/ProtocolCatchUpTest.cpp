// The protocol at a race's opening held against the race's record: the record's last
// lines that a kill took from the backup are found on the record's order and the
// protocol's last lines alone; a protocol that is not the race's gets nothing.
#include "race/ProtocolCatchUp.h"

#include "protocol/format/ProtocolLines.h"

#include <gtest/gtest.h>

namespace {

using Outcome = ProtocolCatchUp::Outcome;

// A run as the run writes it: the empty line before a start, number, start, stop.
QStringList timedRun(int number, int minutesAfterTen, const QString& runTime) {
    using namespace ProtocolLines;
    return {QString(), NumberLine(number, QStringLiteral("Läufer %1").arg(number)),
            StartLine(Mark(false), TimeOfDay(QTime(10, 0).addSecs(minutesAfterTen * 60))),
            StopLine(Mark(true), runTime)};
}

// A race's record of 42 lines: ten runs, a switch to the second run, a status.
QStringList raceRecord() {
    QStringList lines;
    for (int number = 1; number <= 5; ++number)
        lines += timedRun(number, number, QStringLiteral("5%1,17").arg(number));
    lines.append(ProtocolLines::RaceRunLine(2));
    for (int number = 1; number <= 5; ++number)
        lines += timedRun(number, 30 + number, QStringLiteral("4%1,08").arg(number));
    lines.append(
        ProtocolLines::StatusLine(4, 2, RunStatus::Dsq, QStringLiteral("Tor 5 ausgelassen")));
    return lines;
}

// The protocol of the morning, before the race was opened: a training run.
const QStringList morning =
    QStringList{QStringLiteral("Training")} + timedRun(1, -50, QStringLiteral("1.02,00"));

struct Case {
    const char* name;
    QStringList record;
    QStringList protocol;
    Outcome outcome;
    QStringList missing;
};

QStringList without(QStringList lines, qsizetype last) {
    lines.resize(lines.size() - last);
    return lines;
}

TEST(ProtocolCatchUpTest, TheRecordsLastLinesThatTheProtocolLacksAndNothingElse) {
    const QStringList record = raceRecord();
    const QStringList empties{QString(), QString(), QString(), QString()};
    const QStringList abandoned{
        ProtocolLines::AbandonLine(ProtocolLines::Mark(false), QStringLiteral("1,05")), QString(),
        QString(), ProtocolLines::NumberLine(6, QStringLiteral("Läufer 6"))};
    const QStringList shortRace = timedRun(1, 1, QStringLiteral("51,17"));
    // Another day's protocol: the same times, other numbers.
    QStringList otherDay;
    for (int number = 1; number <= 5; ++number)
        otherDay += timedRun(10 + number, number, QStringLiteral("5%1,17").arg(number));
    const Case cases[]{
        {"agreeing", record, morning + record, Outcome::Agrees, {}},
        {"ahead by one", record, morning + without(record, 1), Outcome::Behind, record.last(1)},
        {"ahead by three", record, morning + without(record, 3), Outcome::Behind, record.last(3)},
        {"ahead by a whole run", record, without(record, 4), Outcome::Behind, record.last(4)},
        {"no record yet", {}, morning, Outcome::Agrees, {}},
        // The protocol ends with the first of two empty lines, not the second: the line
        // before it tells which.
        {"repeated empty lines at the end", record + abandoned,
         morning + record + abandoned.first(2), Outcome::Behind, abandoned.last(2)},
        {"nothing but empty lines", empties, empties.first(2), Outcome::Apart, {}},
        {"another protocol opened", record, morning, Outcome::Apart, {}},
        {"another day's protocol opened", record, otherDay, Outcome::Apart, {}},
        {"a new protocol started during the race",
         record,
         without(record, 1).last(3),
         Outcome::Apart,
         {}},
        {"a new protocol, empty", record, {}, Outcome::Apart, {}},
        {"a remark typed after the race's lines",
         record,
         morning + record + QStringList{QStringLiteral("Wind von vorn")},
         Outcome::Apart,
         {}},
        {"more missing than a kill takes",
         record,
         morning + without(record, MostLinesAKillTakes + 1),
         Outcome::Apart,
         {}},
        {"a short race, its last line missing", shortRace, morning + without(shortRace, 1),
         Outcome::Behind, shortRace.last(1)},
        // A kill before the backup's first write leaves the pane empty.
        {"a short race missing whole from an empty pane",
         shortRace,
         {},
         Outcome::Behind,
         shortRace},
        {"a short race missing whole from another protocol",
         shortRace,
         morning,
         Outcome::Apart,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProtocolCatchUp catchUp = CatchUpProtocol(c.record, c.protocol);
        EXPECT_EQ(catchUp.outcome, c.outcome);
        EXPECT_EQ(catchUp.missing, c.missing);
    }
}

} // namespace
