/*
 * Writes races to files in a temporary folder and checks what comes back through two readers: the
 * program itself and the sqlite3 program, which shares none of its reading code. Start lists are
 * flattened to bar-separated text, so both readers' answers can be held against the same expected
 * lines. The tests cover a full round trip, start lists that are refused, files that are no race
 * files, and a folder that takes no writes. A file is closed before sqlite3 or a second opening
 * looks at it, which is why the writing stands in inner blocks.
 */
#include "race/RaceFile.h"

#include "support/IndependentReader.h"
#include "support/WithoutPrivileges.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What the sqlite3 program prints for one query on the file, opened read-only.
QString Sqlite3(const QString& file, const QString& query) {
    // Opened read-only, the check itself cannot change the file it judges. Trimming drops the line
    // end after the last row; line ends between rows stay.
    return RunIndependentReader(QStringLiteral("sqlite3"),
                                {QStringLiteral("-readonly"), QStringLiteral("-separator"),
                                 QStringLiteral("|"), file, query})
        .trimmed();
}

// The expected sqlite3 row in the round trip spells these values out again, so a change here needs
// the same change there.
Race sunday() {
    return Race{.name = QStringLiteral("Vereinsmeisterschaft „Riesenslalom“"),
                .date = QDate(2027, 1, 17),
                .place = QStringLiteral("Oberjoch"),
                .organiser = QStringLiteral("SC Jöchle e. V."),
                .runCount = 2};
}

// The numbers 7, 3, 12 are deliberately unsorted: a list that came back sorted by number would
// fail the comparison. The second entry has neither club nor year of birth, so empty fields make
// the trip too.
std::vector<Participant> startList() {
    return {
        {.startNumber = 7,
         .surname = QStringLiteral("Müller"),
         .firstName = QStringLiteral("Jörg"),
         .club = QStringLiteral("SC Jöchle"),
         .category = QStringLiteral("H50"),
         .yearOfBirth = 1970},
        // Input that would break SQL made by pasting text together.
        {.startNumber = 3,
         .surname = QStringLiteral("O'Brien'); DROP TABLE start_list; --"),
         .firstName = QStringLiteral("Seán"),
         .club = QString(),
         .category = QStringLiteral("D"),
         .yearOfBirth = std::nullopt},
        {.startNumber = 12,
         .surname = QStringLiteral("Ünal"),
         .firstName = QStringLiteral("Ayşe"),
         .club = QStringLiteral("TSV \"Nord\""),
         .category = QStringLiteral("D"),
         .yearOfBirth = 2011},
    };
}

// Everything but the number keeps its default; numbered(0) serves as an entry whose number is
// missing.
Participant numbered(int startNumber) {
    Participant participant;
    participant.startNumber = startNumber;
    return participant;
}

// The fields stand in the column order of the start_list query below, and a missing year becomes
// an empty field, as sqlite3 prints NULL. The first entry gives "7|Müller|Jörg|SC
// Jöchle|H50|1970". The texts go in with one arg call, so a percent sign in a name is not taken
// for a placeholder.
QString describe(const Participant& p) {
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(p.startNumber)
        .arg(p.surname, p.firstName, p.club, p.category,
             p.yearOfBirth ? QString::number(*p.yearOfBirth) : QString());
}

QStringList describe(const std::vector<Participant>& participants) {
    QStringList lines;
    for (const Participant& p : participants)
        lines << describe(p);
    return lines;
}

// GoogleTest builds a new fixture for each test, so each starts with an empty folder of its own.
class RaceFileTest : public ::testing::Test {
protected:
    // Only puts the name together; no file is made.
    QString path(const QString& name = QStringLiteral("rennen.kronalt")) const {
        return dir_.filePath(name);
    }
    QTemporaryDir dir_;
};

TEST_F(RaceFileTest, WhatIsWrittenIsReadBackAndBySqlite3) {
    {
        const auto file = RaceFile::create(path(), sunday());
        file->replaceStartList(startList());
        file->setStatus({.startNumber = 7, .run = 1, .status = RunStatus::Dns, .reason = {}});
        file->setStatus({.startNumber = 3, .run = 2, .status = RunStatus::Dnf, .reason = {}});
        // A second status for the same number and run replaces the first: 7 in run 1 goes from DNS
        // to DSQ. With 12 set and then cleared, two of the four statuses set remain.
        file->setStatus({.startNumber = 7,
                         .run = 1,
                         .status = RunStatus::Dsq,
                         .reason = QStringLiteral("Tor 5 ausgelassen; \"Einfädler\"")});
        file->setStatus({.startNumber = 12, .run = 2, .status = RunStatus::Dns, .reason = {}});
        file->clearStatus(12, 2);
    }
    const auto file = RaceFile::open(path());
    const Race race = file->race();
    EXPECT_EQ(race.name, sunday().name);
    EXPECT_EQ(race.date, sunday().date);
    EXPECT_EQ(race.place, sunday().place);
    EXPECT_EQ(race.organiser, sunday().organiser);
    EXPECT_EQ(race.runCount, 2);
    EXPECT_EQ(describe(file->startList()), describe(startList()));
    const std::vector<StatusEntry> statuses = file->statuses();
    // Stops the test here on a wrong count, since the lines below index into the vector.
    ASSERT_EQ(statuses.size(), 2U);
    // Number 7 was entered first, yet 3 comes first: statuses come back by start number, not in
    // order of entry.
    EXPECT_EQ(statuses[0].startNumber, 3);
    EXPECT_EQ(statuses[0].status, RunStatus::Dnf);
    EXPECT_EQ(statuses[1].status, RunStatus::Dsq);
    EXPECT_EQ(statuses[1].reason, QStringLiteral("Tor 5 ausgelassen; \"Einfädler\""));

    EXPECT_EQ(Sqlite3(path(), "SELECT name, date, place, organiser, run_count FROM race"),
              QStringLiteral("Vereinsmeisterschaft „Riesenslalom“|2027-01-17|Oberjoch|"
                             "SC Jöchle e. V.|2"));
    EXPECT_EQ(Sqlite3(path(), "SELECT start_number, surname, first_name, club, category, "
                              "year_of_birth FROM start_list ORDER BY start_order"),
              describe(startList()).join(u'\n'));
    // The DNF has no reason, so its row ends with a bare bar.
    EXPECT_EQ(Sqlite3(path(), "SELECT start_number, run, status, reason FROM status "
                              "ORDER BY start_number, run"),
              QStringLiteral("3|2|DNF|\n7|1|DSQ|Tor 5 ausgelassen; \"Einfädler\""));
    EXPECT_EQ(Sqlite3(path(), "PRAGMA integrity_check"), QStringLiteral("ok"));
    // A rollback journal: when closed the race is one file, nothing beside it.
    EXPECT_EQ(Sqlite3(path(), "PRAGMA journal_mode"), QStringLiteral("delete"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"rennen.kronalt"});
}

TEST_F(RaceFileTest, AListWithATwiceOrMissingNumberIsRefusedAndTheOldOneKept) {
    const auto file = RaceFile::create(path(), sunday());
    file->replaceStartList(startList());
    struct Case {
        const char* title;
        std::vector<Participant> list;
        QString message;
    };
    // The repeated 4 is not next to the first one, so comparing neighbours alone would miss it.
    const Case cases[] = {
        {"twice",
         {numbered(4), numbered(5), numbered(4)},
         QStringLiteral("Die Startnummer 4 steht zweimal")},
        {"missing", {numbered(4), numbered(0)}, QStringLiteral("Startnummer fehlt")},
    };
    for (const Case& c : cases) {
        try {
            file->replaceStartList(c.list);
            ADD_FAILURE() << c.title << " was taken";
        } catch (const ERaceFileError& error) {
            EXPECT_TRUE(error.message().contains(c.message)) << error.message().toStdString();
        }
        // The refused lists also hold valid entries, such as 5. None of them may have replaced the
        // old list, so a refusal has to leave it whole.
        EXPECT_EQ(describe(file->startList()), describe(startList())) << c.title;
    }
}

TEST_F(RaceFileTest, AFileThatIsNoRaceFileIsRefusedAndLeftAlone) {
    QFile text(path(QStringLiteral("protokoll.kronalt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("     Nr. : 1 Anna\r\nH  Start : 00:00.00,00   9:05.03\r\n");
    text.close();
    QFile(path(QStringLiteral("leer.kronalt"))).open(QIODevice::WriteOnly);
    // A sound SQLite database with a version number that race files have used as well (1): the
    // version alone must not make it a race file.
    RunIndependentReader(
        QStringLiteral("sqlite3"),
        {path(QStringLiteral("fremd.kronalt")), "CREATE TABLE t (x); PRAGMA user_version = 1"});
    // The returned file is dropped at once and thereby closed, before sqlite3 raises its version.
    RaceFile::create(path(QStringLiteral("neu.kronalt")), sunday());
    RunIndependentReader(QStringLiteral("sqlite3"),
                         {path(QStringLiteral("neu.kronalt")), "PRAGMA user_version = 99"});
    QDir(dir_.path()).mkdir(QStringLiteral("ordner.kronalt"));

    struct Case {
        const char* file;
        QString reason;
    };
    const Case cases[] = {
        {"protokoll.kronalt", QStringLiteral("keine Renndatei von Kronalt")},
        {"leer.kronalt", QStringLiteral("keine Renndatei von Kronalt")},
        {"fremd.kronalt", QStringLiteral("keine Renndatei von Kronalt")},
        {"neu.kronalt", QStringLiteral("neueren Version von Kronalt")},
        {"ordner.kronalt", QStringLiteral("keine gewöhnliche Datei")},
        {"fehlt.kronalt", QStringLiteral("gibt es nicht")},
    };
    for (const Case& c : cases) {
        const QString file = path(QString::fromLatin1(c.file));
        // The folder and the missing file have no content to hash; their empty string skips the
        // comparison below.
        const QString before = QFileInfo(file).isFile() ? Sha256Of(file) : QString();
        try {
            RaceFile::open(file);
            ADD_FAILURE() << c.file << " was opened";
        } catch (const ERaceFileError& error) {
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("Die Renndatei ließ sich nicht öffnen „%1“: ")
                    .arg(QDir::toNativeSeparators(file))))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(c.reason)) << error.message().toStdString();
        }
        if (!before.isEmpty()) {
            EXPECT_EQ(Sha256Of(file), before) << c.file;
        }
    }
    // SQLite by default creates a database that is not there, so a refused opening must not leave
    // an empty file behind.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("fehlt.kronalt"))));
    // Creating a race must not overwrite a file that already exists.
    EXPECT_THROW(RaceFile::create(path(QStringLiteral("protokoll.kronalt")), sunday()),
                 ERaceFileError);
}

// A folder the program may not write in stands for a disk that takes no more: the
// change is refused in German and the file keeps what it had.
TEST_F(RaceFileTest, AFailedWriteIsToldAndTheFileKeepsWhatItHad) {
    {
        const auto file = RaceFile::create(path(), sunday());
        file->replaceStartList(startList());
        file->setStatus({.startNumber = 7, .run = 1, .status = RunStatus::Dns, .reason = {}});
    }
    // The folder can still be entered and read, so opening works. SQLite has to create its
    // rollback journal beside the file before changing it, and that is what fails here.
    ASSERT_TRUE(QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::ExeOwner));
    // Permission bits do not hold root back, so as root the writes below would succeed.
    RunWithoutPrivileges([this] {
        const auto file = RaceFile::open(path());
        try {
            file->setStatus({.startNumber = 3, .run = 1, .status = RunStatus::Dnf, .reason = {}});
            ADD_FAILURE() << "the status was written";
        } catch (const ERaceFileError& error) {
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("Der Status ließ sich nicht speichern in")))
                << error.message().toStdString();
        }
        // An empty list would delete the three entries if it got through; the count below shows
        // they are still there.
        EXPECT_THROW(file->replaceStartList({}), ERaceFileError);
        EXPECT_EQ(file->statuses().size(), 1U);
        EXPECT_EQ(file->startList().size(), 3U);
    });
    // Without write permission the temporary folder could not be emptied and removed at the end of
    // the test.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(Sqlite3(path(), "SELECT count(*) FROM status"), QStringLiteral("1"));
    EXPECT_EQ(Sqlite3(path(), "PRAGMA integrity_check"), QStringLiteral("ok"));
}

} // namespace
