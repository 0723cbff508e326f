// kronalt --import STARTLIST RACEFILE: the rows taken go into the race file at once,
// the others are named with their row numbers, and nothing taken ends with 1.
#include "app/StartListImportCommand.h"

#include "race/RaceFile.h"
#include "support/IndependentReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class StartListImportCommandTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString startListInFile(const QString& raceFile) const {
        return RunIndependentReader(
                   QStringLiteral("sqlite3"),
                   {QStringLiteral("-readonly"), raceFile,
                    QStringLiteral("SELECT start_number, surname, club, category, "
                                   "ifnull(year_of_birth, '-') FROM start_list ORDER BY "
                                   "start_order")})
            .trimmed();
    }

    QTemporaryDir dir;
};

TEST_F(StartListImportCommandTest, RowsTakenReplaceTheListAndTheOthersAreNamed) {
    const QString list = write(QStringLiteral("liste.csv"),
                               "Startnummer;Name;Vorname;Verein;Kategorie;Jahrgang\r\n"
                               "7;M\xc3\xbcller;J\xc3\xb6rg;SC J\xc3\xb6\x63hle;H50;1970\r\n"
                               ";Ohne;Nummer;;D;\r\n"
                               "3;\xc3\x9cnal;Ay\xc5\x9f\x65;;D;\r\n");
    const QString race = dir.filePath(QStringLiteral("Vereinsmeisterschaft.kronalt"));

    const ImportOutcome made = ImportStartListIntoRaceFile(list, race);
    EXPECT_EQ(made.exitCode, 0);
    EXPECT_TRUE(made.err.startsWith(QStringLiteral("Zeile 3: "))) << made.err.toStdString();
    EXPECT_EQ(made.err.count(u'\n'), 1);
    EXPECT_TRUE(made.out.startsWith(QStringLiteral("2 Teilnehmer in "))) << made.out.toStdString();
    EXPECT_EQ(startListInFile(race), QStringLiteral("7|Müller|SC Jöchle|H50|1970\n3|Ünal||D|-"));
    EXPECT_EQ(RaceFile::open(race)->race().name, QStringLiteral("Vereinsmeisterschaft"));

    // A second import replaces the list of the race file that is there.
    const QString other = write(QStringLiteral("neu.csv"), "Startnummer,Name\n12,Berg\n");
    EXPECT_EQ(ImportStartListIntoRaceFile(other, race).exitCode, 0);
    EXPECT_EQ(startListInFile(race), QStringLiteral("12|Berg|||-"));
}

TEST_F(StartListImportCommandTest, NothingTakenEndsWithOneAndLeavesTheRaceFileAlone) {
    const QString race = dir.filePath(QStringLiteral("rennen.kronalt"));
    ASSERT_EQ(ImportStartListIntoRaceFile(
                  write(QStringLiteral("gut.csv"), "Startnummer;Name\n5;Gut\n"), race)
                  .exitCode,
              0);
    struct Case {
        const char* title;
        QString startList;
        QString raceFile;
        QString err;
    };
    const Case cases[] = {
        {"every row fails",
         write(QStringLiteral("doppelt.csv"), "Startnummer;Name\n4;A\n4;B\n;C\n"), race,
         QStringLiteral("Keine Zeile der Startliste übernommen.")},
        {"no start list", dir.filePath(QStringLiteral("fehlt.csv")), race,
         QStringLiteral("Startliste „")},
        {"no race file", write(QStringLiteral("eine.csv"), "Startnummer\n9\n"), QString(),
         QStringLiteral("Keine Renndatei angegeben")},
        {"not a race file", write(QStringLiteral("zwei.csv"), "Startnummer\n9\n"),
         write(QStringLiteral("protokoll.kronalt"), "     Nr. : 1 Anna\r\n"),
         QStringLiteral("keine Renndatei von Kronalt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const ImportOutcome outcome = ImportStartListIntoRaceFile(c.startList, c.raceFile);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_TRUE(outcome.out.isEmpty());
        EXPECT_TRUE(outcome.err.contains(c.err)) << outcome.err.toStdString();
        EXPECT_EQ(startListInFile(race), QStringLiteral("5|Gut|||-"));
    }
}

} // namespace
