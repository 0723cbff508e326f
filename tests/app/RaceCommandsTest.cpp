// A race in the main window: opened from its file, its start list in the run entry and
// imported from the menu, the runs of the race, an abandoned run and a status, each in
// the protocol and the file; and a program without a race that makes none.

#include "features/race/RaceCommands.h"

#include "app/TFormMain.h"
#include "features/race/RaceFeature.h"
#include "protocol/ProtocolPane.h"
#include "race/RaceFile.h"
#include "race/RaceFileSession.h"
#include "race/StatusDialog.h"
#include "race/import/ColumnMappingDialog.h"
#include "race/import/StartListImportDialog.h"
#include "support/ErrorReportRecorder.h"
#include "support/FakePlatform.h"
#include "support/FileBytes.h"
#include "support/IndependentReader.h"
#include "support/ModalDialogDriver.h"
#include "timing/RunController.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The names come in as UTF-8 because they carry umlauts. The category keeps its default, which is
// why the rows read back from the file end in an empty column, as in "10|Müller|Jörg|".
Participant participant(int number, const char* surname, const char* firstName) {
    Participant p;
    p.startNumber = number;
    p.surname = QString::fromUtf8(surname);
    p.firstName = QString::fromUtf8(firstName);
    return p;
}

// Gives each test a main window on a fake platform, with clocks that move when the test moves
// them, and a directory of its own for the race file and the lists to import.
class RaceCommandsTest : public ::testing::Test {
protected:
    RaceCommandsTest() {
        // The wall clock stands at 10:00:00 for the whole test, so every start line in the
        // protocol reads 10:00.00. Run times come from the ticks instead, which the tests advance
        // by hand.
        fake.wallClock.value = QDateTime(QDate(2027, 1, 17), QTime(10, 0, 0));
        fake.ticks.value = 1'000'000;
        window = std::make_unique<TFormMain>(fake.platform());
        window->show();
        // Qt delivers window shortcuts such as Alt+S to the active window, so the key clicks in
        // the tests depend on this.
        QApplication::setActiveWindow(window.get());
    }

    // Writes a race file with three starters and returns its path; the local handle ends with the
    // function, before a test opens the race by that path. The file name is fixed, so a test can
    // have one such race in its directory.
    QString makeRace(int runCount) {
        const QString path = dir.filePath(QStringLiteral("vereinsmeisterschaft.kronalt"));
        const auto file =
            RaceFile::create(path, Race{.name = QStringLiteral("Vereinsmeisterschaft"),
                                        .date = QDate(2027, 1, 17),
                                        .place = QStringLiteral("Oberjoch"),
                                        .organiser = QStringLiteral("SC Jöchle"),
                                        .runCount = runCount});
        // The order 10, 3, 7 is not numeric, so a test can tell start order from counting: after
        // 10 comes 3, not 11.
        file->replaceStartList({participant(10, "Müller", "Jörg"), participant(3, "Ünal", "Ayşe"),
                                participant(7, "Berg", "Anna")});
        return path;
    }

    QStringList protocol() const { return window->protocol().lines(); }

    // The start list as the sqlite3 program reads it from the race file.
    static QString startListInFile(const QString& race) {
        // A separate process sees what really stands in the file, not what the window holds in
        // memory. Columns are joined by "|" and rows by a line break; trimming drops the break
        // after the last row.
        return RunIndependentReader(
                   QStringLiteral("sqlite3"),
                   {QStringLiteral("-readonly"), race,
                    QStringLiteral("SELECT start_number, surname, first_name, category "
                                   "FROM start_list ORDER BY start_order")})
            .trimmed();
    }

    // The menu's import of `list`: the file chosen in the file dialog, then `review`
    // answers the review of the rows (after the column mapping, when `mapping` is given).
    void importFromMenu(const QString& list, std::function<void(ColumnMappingDialog&)> mapping,
                        std::function<void(StartListImportDialog&)> review) {
        // Each dialog's handler is registered before the step that opens that dialog, because a
        // modal dialog keeps its caller waiting until it is answered. Hence the nesting: the file
        // dialog's handler prepares the next dialog and then accepts.
        whenModalShows<QFileDialog>([=](QFileDialog& files) {
            if (mapping) {
                whenModalShows<ColumnMappingDialog>([=](ColumnMappingDialog& dialog) {
                    // Has to stand before the mapping is answered, since its OK leads on to the
                    // review.
                    whenModalShows<StartListImportDialog>(review);
                    mapping(dialog);
                });
            } else {
                whenModalShows<StartListImportDialog>(review);
            }
            files.selectFile(list);
            // QFileDialog's own accept(), reached through its public base.
            static_cast<QDialog&>(files).accept();
        });
        // The tests check the file and the entry straight after this call, so they rely on the
        // dialogs being answered by the time the trigger returns.
        menu().importStartList->trigger();
    }

    const MainWindowUi& ui() const { return window->ui(); }
    const RaceMenu& menu() const { return window->feature<RaceFeature>()->menu(); }

    // Members are destroyed in reverse order: the window goes first, then the platform it was
    // built on, and last the directory with the race file. Keep this order when adding members.
    QTemporaryDir dir;
    FakePlatform fake;
    std::unique_ptr<TFormMain> window;
};

TEST_F(RaceCommandsTest, WithoutARaceNothingOfItIsMadeAndItsItemsWait) {
    EXPECT_EQ(window->feature<RaceFeature>()->commands().session(), nullptr);
    // Qt keeps this list for the whole process, so a connection left open anywhere else in it
    // would fail the check as well.
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
    for (const QAction* item :
         {menu().closeRace, menu().raceData, menu().startList, menu().firstRun, menu().secondRun,
          menu().setStatus, menu().liftStatus, menu().correctTime})
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_TRUE(menu().newRace->isEnabled());
    EXPECT_TRUE(menu().openRace->isEnabled());
    // The run numbers go on one by one, as always.
    ui().mStart->trigger();
    ui().mStop->trigger();
    ui().mReset->trigger();
    // One start, stop and reset has moved the number on to 2: with no start list there is no start
    // order to follow.
    EXPECT_EQ(ui().seStartN->value(), 2);
}

TEST_F(RaceCommandsTest, AnOpenRaceFillsTheEntryAndTakesTheRunsInStartOrder) {
    ASSERT_TRUE(window->feature<RaceFeature>()->commands().openRace(makeRace(2)));
    EXPECT_TRUE(menu().secondRun->isEnabled());
    // Setting the number looks the starter up in the start list and shows the surname before the
    // first name.
    ui().seStartN->setValue(10);
    EXPECT_EQ(ui().editStartN->text(), QStringLiteral("Müller Jörg"));

    // A false start: Alt+R abandons it, the same number starts again.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::AltModifier);
    // 800 ticks are 0.8 seconds, written as "0,80" on the line of the abandoned run below.
    fake.ticks.value += 800;
    QTest::keyClick(window.get(), Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(ui().seStartN->value(), 10);
    QTest::keyClick(window.get(), Qt::Key_S, Qt::AltModifier);
    // 41'230 ticks become the stop time "41,23". The abandoned run's 800 ticks do not count,
    // because the second start measures anew.
    fake.ticks.value += 41'230;
    QTest::keyClick(window.get(), Qt::Key_P, Qt::AltModifier);
    QTest::keyClick(window.get(), Qt::Key_Delete);
    // The next number follows the start list, 10 and then 3, whereas the abandoned run above left
    // the number at 10.
    EXPECT_EQ(ui().seStartN->value(), 3);
    EXPECT_EQ(ui().editStartN->text(), QStringLiteral("Ünal Ayşe"));

    menu().secondRun->trigger();
    EXPECT_EQ(ui().seStartN->value(), 10) << "the second run begins with the first starter";
    // Both starts show 10:00.00 because the wall clock never moved. The abandoned run stays in the
    // protocol as a block of its own, and the change of run adds a heading line.
    EXPECT_EQ(protocol(),
              (QStringList{"     Nr. : 10 Müller Jörg", "H  Start : 00:00.00,00  10:00.00",
                           "H  Abbruch:        0,80", "", "     Nr. : 10 Müller Jörg",
                           "H  Start : 00:00.00,00  10:00.00", "H  Stopp :       41,23", "",
                           "     2. Durchgang"}));
    // The menu is never opened on screen here, so its signal is emitted by hand before the check
    // marks are read.
    emit menu().menu->aboutToShow();
    EXPECT_TRUE(menu().secondRun->isChecked());
    EXPECT_FALSE(menu().firstRun->isChecked());
}

TEST_F(RaceCommandsTest, AStatusGoesIntoTheProtocolAndTheRaceFile) {
    const QString path = makeRace(2);
    ASSERT_TRUE(window->feature<RaceFeature>()->commands().openRace(path));
    ui().seStartN->setValue(7);
    whenModalShows<StatusDialog>([](StatusDialog& dialog) {
        EXPECT_EQ(dialog.numberBox()->value(), 7) << "proposed: the number in the entry";
        EXPECT_EQ(dialog.nameLabel()->text(), QStringLiteral("Berg Anna"));
        // The list index counts from 0, so index 1 is the second run, stored as run 2 in the file.
        dialog.runBox()->setCurrentIndex(1);
        dialog.statusBox()->setCurrentIndex(2); // DSQ
        EXPECT_FALSE(dialog.buttons()->button(QDialogButtonBox::Ok)->isEnabled())
            << "a disqualification names its reason";
        // The reason has to be set before the click: a disabled button ignores click(), and the
        // dialog would stay open.
        dialog.reasonField()->setText(QStringLiteral("Tor 5 ausgelassen"));
        dialog.buttons()->button(QDialogButtonBox::Ok)->click();
    });
    menu().setStatus->trigger();
    EXPECT_EQ(protocol().constLast(),
              QStringLiteral("     Status : Nr. 7, 2. Durchgang, DSQ, Tor 5 ausgelassen"));
    // The row reads number, run, status, reason. It is read by sqlite3 from the file, so it proves
    // the status was stored and not just shown.
    EXPECT_EQ(
        RunIndependentReader(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), path,
                                                         QStringLiteral("SELECT * FROM status")})
            .trimmed(),
        QStringLiteral("7|2|DSQ|Tor 5 ausgelassen"));
}

// Joins column 0, the row's number in the imported file, and column 1, the reason, into texts like
// "3: keine Startnummer". Both cells must be filled, since item() returns null for a cell without
// an item.
QStringList failedRowsShown(const StartListImportDialog& review) {
    QStringList rows;
    for (int row = 0; row < review.failedRows()->rowCount(); ++row)
        rows.append(review.failedRows()->item(row, 0)->text() + QStringLiteral(": ") +
                    review.failedRows()->item(row, 1)->text());
    return rows;
}

// Picks a column by its exact heading. A heading that is not offered gives index -1, which leaves
// the box without a choice.
void choose(QComboBox* box, const char* heading) {
    box->setCurrentIndex(box->findText(QString::fromUtf8(heading)));
}

// Headings nobody could guess: the menu asks for the columns, names the row it cannot
// take, and the rows taken replace the start list in the file and in the run entry.
TEST_F(RaceCommandsTest, TheMenuMapsTheHeadingsAndReplacesTheStartList) {
    const QString race = makeRace(1);
    ASSERT_TRUE(window->feature<RaceFeature>()->commands().openRace(race));
    const QString list = dir.filePath(QStringLiteral("meldungen.csv"));
    // Counted with the heading as row 1, Jan Ohne is row 3, and his empty last field is the
    // missing start number the review reports.
    ASSERT_TRUE(writeBytes(list, "Teilnehmer;Kat;Startnr. (neu)\r\nAnna M\xC3\xBCller;Damen;17\r\n"
                                 "Jan Ohne;Herren;\r\nJ\xC3\xB6rg Wei\xC3\x9F;Herren;18\r\n"));
    importFromMenu(
        list,
        [](ColumnMappingDialog& mapping) {
            choose(mapping.fieldBox(StartListField::StartNumber), "Startnr. (neu)");
            // One column holds the whole name and no column is chosen for the first name, so "Anna
            // Müller" lands in the surname and the first name stays empty, as in "17|Anna
            // Müller||Damen".
            choose(mapping.fieldBox(StartListField::Surname), "Teilnehmer");
            choose(mapping.fieldBox(StartListField::Category), "Kat");
            QTest::mouseClick(mapping.buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        },
        [](StartListImportDialog& review) {
            EXPECT_EQ(failedRowsShown(review), QStringList{QStringLiteral("3: keine Startnummer")});
            QTest::mouseClick(review.takeButton(), Qt::LeftButton);
        });
    // None of the starters 10, 3 and 7 is left: the import replaces the list rather than adding to
    // it, and keeps the order of the rows in the file.
    EXPECT_EQ(startListInFile(race), QStringLiteral("17|Anna Müller||Damen\n18|Jörg Weiß||Herren"));
    ui().seStartN->setValue(18);
    EXPECT_EQ(ui().editStartN->text(), QStringLiteral("Jörg Weiß"));
}

// A start number twice: both rows are named with their numbers, and the operator who
// will not take the rest keeps the start list as it was, in the file and in the entry.
TEST_F(RaceCommandsTest, AStartNumberTwiceIsNamedAndTheListKeptWhenNotTaken) {
    const QString race = makeRace(1);
    ASSERT_TRUE(window->feature<RaceFeature>()->commands().openRace(race));
    const QString before = startListInFile(race);
    const QString list = dir.filePath(QStringLiteral("doppelt.csv"));
    ASSERT_TRUE(writeBytes(list, "Nr;Name;Vorname\n21;Kurz;Eva\n22;Lang;Udo\n22;Breit;Ida\n"));
    // No mapping handler is given because these headings are recognised, so the review follows the
    // file dialog directly.
    importFromMenu(list, nullptr, [](StartListImportDialog& review) {
        // The heading is row 1 and number 21 is row 2, so the two rows with 22 are 3 and 4, and
        // each one points to the other.
        EXPECT_EQ(failedRowsShown(review),
                  (QStringList{QStringLiteral("3: Startnummer 22 steht auch in Zeile 4"),
                               QStringLiteral("4: Startnummer 22 steht auch in Zeile 3")}));
        review.reject();
    });
    EXPECT_EQ(startListInFile(race), before);
    // Checking the text itself keeps the comparison above from passing on two equally empty
    // answers.
    EXPECT_EQ(before, QStringLiteral("10|Müller|Jörg|\n3|Ünal|Ayşe|\n7|Berg|Anna|"));
    // Number 21 was a good row, yet it must be unknown to the entry, because rejecting the review
    // drops the good rows too.
    ui().seStartN->setValue(21);
    EXPECT_EQ(ui().editStartN->text(), QString());
    ui().seStartN->setValue(7);
    EXPECT_EQ(ui().editStartN->text(), QStringLiteral("Berg Anna"));
}

TEST_F(RaceCommandsTest, AFileThatIsNoRaceIsToldAndNothingOpened) {
    const QString path = dir.filePath(QStringLiteral("protokoll.txt"));
    QFile text(path);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("     Nr. : 1 Anna\r\n");
    // Closing writes the buffered text out, so openRace finds a real file with content that is not
    // a race.
    text.close();
    // Has to exist before openRace is called, in order to catch the report of that call.
    ErrorReportRecorder errors;
    EXPECT_FALSE(window->feature<RaceFeature>()->commands().openRace(path));
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages.front().contains(QStringLiteral("keine Renndatei von Kronalt")))
        << errors.messages.front().toStdString();
    EXPECT_EQ(window->feature<RaceFeature>()->commands().session(), nullptr);
    EXPECT_FALSE(menu().startList->isEnabled());
}

} // namespace
