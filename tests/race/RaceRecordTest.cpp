// The race's timing record as the program keeps it: what each written line records, and
// events the race file refuses kept in order until it takes them.
#include "race/RaceRecord.h"

#include "protocol/format/ProtocolLines.h"
#include "race/OutOfTheRace.h"
#include "race/TimingRecord.h"

#include <gtest/gtest.h>

namespace {

QString describe(const TimingEvent& event) {
    return QStringLiteral("%1 %2 #%3 run %4 %5 %6")
        .arg(event.sequence)
        .arg(TimingEventKindName(event.kind))
        .arg(event.startNumber ? QString::number(*event.startNumber) : QStringLiteral("-"))
        .arg(event.raceRun)
        .arg(event.mark, event.timeText)
        .trimmed();
}

// Every kind of line a race writes, in a race's order: each event carries the start
// number and the run of the race in force, a status its own.
TEST(RaceRecordTest, EachLineRecordsItsKindNumberRunMarkAndTime) {
    using namespace ProtocolLines;
    const QString hand = Mark(false);
    const QString barrier = Mark(true);
    const QStringList lines{
        NumberLine(7, QStringLiteral("Berg Anna")),
        StartLine(hand, TimeOfDay(QTime(10, 0, 5))),
        SplitLine(barrier, QStringLiteral("21,40"), 1, QStringLiteral("21,40")),
        StopLine(barrier, QStringLiteral("59,87"), 2, QStringLiteral("38,47")),
        NumberLine(3, QStringLiteral("Ünal Ayşe")),
        StartLine(barrier, TimeOfDay(QTime(10, 2, 0))),
        AbandonLine(hand, QStringLiteral("1,05")),
        RaceRunLine(2),
        StatusLine(3, 1, RunStatus::Dsq, QStringLiteral("Tor 5 ausgelassen")),
        NumberLine(7, QStringLiteral("Berg Anna")),
        StartLine(hand, TimeOfDay(QTime(11, 0, 0))),
        StopLine(hand, QStringLiteral("1.01,20")),
        StatusLiftedLine(3, 1, RunStatus::Dsq, QStringLiteral("Protest angenommen")),
        CorrectionLine(3, 1, {}, QStringLiteral("1.02,3"), QStringLiteral("Zielfoto")),
        QStringLiteral("Bemerkung: Nebel"),
    };
    QStringList events;
    for (const TimingEvent& event : RecordOfLines(lines))
        events.append(describe(event));
    EXPECT_EQ(events, (QStringList{
                          "1 number #7 run 1",
                          "2 start #7 run 1 H 10:00.05",
                          "3 split #7 run 1 A 21,40",
                          "4 stop #7 run 1 A 59,87",
                          "5 number #3 run 1",
                          "6 start #3 run 1 A 10:02.00",
                          "7 abandon #3 run 1 H 1,05",
                          "8 race_run #3 run 2",
                          "9 status #3 run 1",
                          "10 number #7 run 2",
                          "11 start #7 run 2 H 11:00.00",
                          "12 stop #7 run 2 H 1.01,20",
                          // They name a run of their own and leave the one in force.
                          "13 status_lifted #3 run 1",
                          "14 correction #3 run 1  1.02,3",
                          "15 remark #7 run 2",
                      }));
    const RaceRuns runs = RaceRunsOfRecord(RecordOfLines(lines));
    ASSERT_EQ(runs.times.size(), 3U);
    EXPECT_EQ(runs.times[2].run, 2);
    EXPECT_EQ(runs.times[2].timeText, QStringLiteral("1.01,20"));
    EXPECT_EQ(runs.times[0].startNumber, 3);
    EXPECT_EQ(runs.times[0].timeText, QStringLiteral("1.02,3"));
    EXPECT_TRUE(runs.statuses.empty());
}

// A file that refuses an event (a full disk) loses nothing: the event waits in memory,
// counts in the results at once, and goes in before the next one when the file takes
// them again; a reader made from the stored events numbers on after them.
TEST(RaceRecordTest, EventsTheFileRefusesWaitAndGoInInOrder) {
    std::vector<std::int64_t> stored;
    bool full = false;
    TimingRecord record({}, [&](const TimingEvent& event) {
        if (full)
            return QStringLiteral("Der Datenträger ist voll.");
        stored.push_back(event.sequence);
        return QString();
    });
    const QDateTime now(QDate(2027, 1, 17), QTime(10, 0));
    EXPECT_EQ(record.add(ProtocolLines::NumberLine(1, {}), 10, now), QString());
    full = true;
    EXPECT_EQ(record.add(ProtocolLines::RaceRunLine(2), 20, now),
              QStringLiteral("Der Datenträger ist voll."));
    EXPECT_EQ(record.waiting(), 1U);
    EXPECT_EQ(record.events().back().raceRun, 2);
    full = false;
    EXPECT_EQ(record.add(ProtocolLines::NumberLine(2, {}), 30, now), QString());
    EXPECT_EQ(stored, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(record.waiting(), 0U);

    TimingEventReader after(record.events());
    const TimingEvent next = after.read(ProtocolLines::RaceRunLine(1), 40, now);
    EXPECT_EQ(next.sequence, 4);
    EXPECT_EQ(next.startNumber, 2);
}

// What the operator's edit in the pane touched, as it was and as it is: only a change of
// a line the record holds (not of a remark, not a line break after one) is told.
TEST(RaceRecordTest, AnEditChangesRecordedLinesOnlyWhereALineOfTheRaceChanges) {
    using namespace ProtocolLines;
    const QString stop = StopLine(Mark(false), QStringLiteral("59,87"));
    const QString number = NumberLine(7, QStringLiteral("Berg Anna"));
    const struct {
        const char* edit;
        QStringList before;
        QStringList after;
        bool changes;
    } cases[] = {
        {"a remark typed on a line of its own", {""}, {"Nebel"}, false},
        {"a remark edited", {"Nebel"}, {"Nebel am Ziel"}, false},
        {"a line break after a stop line", {stop}, {stop, ""}, false},
        {"the stop time edited", {stop}, {StopLine(Mark(false), QStringLiteral("49,87"))}, true},
        {"a stop line deleted with the one after it", {stop, number}, {number}, true},
        {"a stop line typed by hand", {""}, {stop}, true},
        {"the start number edited", {number}, {NumberLine(8, QStringLiteral("Berg Anna"))}, true},
        {"a status line deleted", {StatusLine(3, 1, RunStatus::Dns, {})}, {""}, true},
        {"a correction line edited",
         {CorrectionLine(3, 1, {}, QStringLiteral("50,00"), QStringLiteral("Zielfoto"))},
         {CorrectionLine(3, 1, {}, QStringLiteral("51,00"), QStringLiteral("Zielfoto"))},
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditChangesRecordedLines(c.before, c.after), c.changes) << c.edit;
}

// Who is out of the race for the run in force: a status of an earlier run, not lifted
// since; a status of the run in force or a later one does not keep anyone from starting.
TEST(RaceRecordTest, AStatusOfAnEarlierRunTakesANumberOutOfTheRace) {
    namespace L = ProtocolLines;
    const QString reason = QStringLiteral("Grund");
    const std::vector<std::pair<QStringList, std::set<int>>> cases{
        {{L::StatusLine(2, 1, RunStatus::Dns, {})}, {}},
        {{L::StatusLine(2, 1, RunStatus::Dns, {}), L::RaceRunLine(2)}, {2}},
        {{L::RaceRunLine(2), L::StatusLine(4, 1, RunStatus::Dnf, {}),
          L::StatusLine(5, 1, RunStatus::Dsq, reason), L::StatusLine(6, 2, RunStatus::Dns, {})},
         {4, 5}},
        {{L::StatusLine(4, 1, RunStatus::Dnf, {}), L::RaceRunLine(2),
          L::StatusLiftedLine(4, 1, RunStatus::Dnf, reason)},
         {}},
        {{L::StatusLine(4, 1, RunStatus::Dnf, {}), L::RaceRunLine(2), L::RaceRunLine(1)}, {}},
    };
    for (const auto& [lines, out] : cases)
        EXPECT_EQ(StartNumbersOutOfTheRace(RecordOfLines(lines)), out) << lines.join(u'|').toStdString();
}

} // namespace
