// The race's timing record in the race file: stored in order, read back by the program
// and by sqlite3, added to a file an older Kronalt made, refused when damaged.
#include "protocol/format/ProtocolLines.h"
#include "race/RaceFile.h"
#include "race/RaceRecord.h"
#include "support/IndependentReader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Sqlite3(const QString& file, const QString& statement, bool readOnly = true) {
    QStringList arguments{QStringLiteral("-separator"), QStringLiteral("|"), file, statement};
    if (readOnly)
        arguments.prepend(QStringLiteral("-readonly"));
    return RunIndependentReader(QStringLiteral("sqlite3"), arguments).trimmed();
}

Race oneRun() {
    return Race{.name = QStringLiteral("Kids Cup"),
                .date = QDate(2027, 1, 17),
                .place = {},
                .organiser = {},
                .runCount = 1};
}

TEST(RaceRecordFileTest, EventsAreStoredInOrderAndReadBackBySqlite3AndTheProgram) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rennen.kronalt"));
    TimingEventReader reader;
    const QDateTime at(QDate(2027, 1, 17), QTime(10, 0, 5, 120), Qt::UTC);
    std::vector<TimingEvent> written;
    {
        const std::unique_ptr<RaceFile> file = RaceFile::create(path, oneRun());
        // A line that would break SQL pasted together is stored as it stands.
        for (const QString& line :
             {ProtocolLines::NumberLine(7, QStringLiteral("O'Brien'); DROP TABLE timing_event;")),
              ProtocolLines::StartLine(ProtocolLines::Mark(false),
                                       ProtocolLines::TimeOfDay(QTime(10, 0, 5))),
              ProtocolLines::StopLine(ProtocolLines::Mark(true), QStringLiteral("59,87"))}) {
            written.push_back(reader.read(line, 123'456, at));
            file->appendTimingEvent(written.back());
        }
    }
    EXPECT_EQ(Sqlite3(path, QStringLiteral("SELECT sequence, kind, start_number, race_run, mark, "
                                           "time_text, tick_ms FROM timing_event")),
              QStringLiteral("1|number|7|1|||123456\n"
                             "2|start|7|1|H|10:00.05|123456\n"
                             "3|stop|7|1|A|59,87|123456"));
    EXPECT_EQ(Sqlite3(path, QStringLiteral("PRAGMA user_version")), QStringLiteral("2"));
    EXPECT_EQ(RaceFile::open(path)->timingRecord(), written);
}

// A race file of the first layout, as an older Kronalt made it, gets an empty record at
// its first opening and keeps its start list; a damaged row is refused, not skipped.
TEST(RaceRecordFileTest, AnOlderFileGetsTheRecordAndADamagedOneIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("alt.kronalt"));
    Participant four;
    four.startNumber = 4;
    RaceFile::create(path, oneRun())->replaceStartList({four});
    Sqlite3(path, QStringLiteral("DROP TABLE timing_event; PRAGMA user_version = 1;"), false);

    {
        const std::unique_ptr<RaceFile> file = RaceFile::open(path);
        EXPECT_TRUE(file->upgradedFromVersion1());
        EXPECT_TRUE(file->timingRecord().empty());
        EXPECT_EQ(file->startList().size(), 1U);
    }
    EXPECT_EQ(Sqlite3(path, QStringLiteral("PRAGMA user_version")), QStringLiteral("2"));
    EXPECT_FALSE(RaceFile::open(path)->upgradedFromVersion1());

    Sqlite3(path,
            QStringLiteral("INSERT INTO timing_event VALUES (1, 'jump', 4, 1, 'H', '', NULL, '', "
                           "'x')"),
            false);
    try {
        RaceFile::open(path)->timingRecord();
        FAIL() << "a damaged record was read";
    } catch (const ERaceFileError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("beschädigt")))
            << error.message().toStdString();
    }
}

} // namespace
