/*
 * Drives the start list import through its dialogs with simulated clicks, from the chosen file to
 * the participants handed back. A test writes a CSV file, registers what to do when a modal dialog
 * appears, then calls AskForStartList and checks its result. The order matters: a handler has to
 * be in place before the call or click that opens its dialog. The last test builds the review
 * dialog itself and replaces its way of asking for a mapping.
 */
#include "race/import/StartListImportDialog.h"

#include "race/import/ColumnMappingDialog.h"
#include "support/FileBytes.h"
#include "support/ModalDialogDriver.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class StartListImportDialogTest : public ::testing::Test {
protected:
    // The name is fixed, so a second list written in the same test lands on the path of the first.
    QString file(const QByteArray& bytes) const {
        const QString path = dir_.filePath("liste.csv");
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }
    std::function<std::optional<QString>()> chosen(const QString& path) const {
        return [path] { return std::optional<QString>(path); };
    }

    QTemporaryDir dir_;
};

// Joins row number and reason, as in "3: keine Startnummer". Both cells need an item, since item()
// gives null for a cell without one.
QStringList failedRowsShown(const StartListImportDialog& dialog) {
    QStringList rows;
    for (int row = 0; row < dialog.failedRows()->rowCount(); ++row)
        rows.append(dialog.failedRows()->item(row, 0)->text() + ": " +
                    dialog.failedRows()->item(row, 1)->text());
    return rows;
}

// findText gives -1 for a heading the box does not offer, and that index clears the choice.
void choose(QComboBox* box, const QString& heading) {
    box->setCurrentIndex(box->findText(heading));
}

// Headings nobody could guess: the mapping comes first, OK only with a start number;
// then the review names the row that fails, and "Übernehmen" takes the others.
TEST_F(StartListImportDialogTest, MappedByHandReviewedAndTaken) {
    const QString path = file("Teilnehmer;Kat;Startnr. (neu)\nAnna M\xC3\xBCller;D;17\n"
                              "Jan Ohne;H;\nJ\xC3\xB6rg Wei\xC3\x9F;H;18\n");
    whenModalShows<ColumnMappingDialog>([](ColumnMappingDialog& mapping) {
        QPushButton* ok = mapping.buttons()->button(QDialogButtonBox::Ok);
        EXPECT_FALSE(ok->isEnabled());
        choose(mapping.fieldBox(StartListField::StartNumber), "Startnr. (neu)");
        choose(mapping.fieldBox(StartListField::Surname), "Teilnehmer");
        choose(mapping.fieldBox(StartListField::Category), "Kat");
        EXPECT_TRUE(ok->isEnabled());
        // Registered before the click on OK, which leads on to the review.
        whenModalShows<StartListImportDialog>([](StartListImportDialog& review) {
            EXPECT_TRUE(review.summary()->text().startsWith("2 Teilnehmer können übernommen"));
            EXPECT_EQ(failedRowsShown(review), QStringList{"3: keine Startnummer"});
            QTest::mouseClick(review.takeButton(), Qt::LeftButton);
        });
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    const std::optional<std::vector<Participant>> taken = AskForStartList(nullptr, chosen(path));
    ASSERT_TRUE(taken.has_value());
    ASSERT_EQ(taken->size(), 2u);
    EXPECT_EQ((*taken)[0].surname, "Anna Müller");
    EXPECT_EQ((*taken)[0].category, "D");
    // Row 3 failed for want of a number, so the second participant comes from row 4 of the file.
    EXPECT_EQ((*taken)[1].startNumber, 18);
}

// Nothing is taken when the review is cancelled, when nothing can be taken, or when the
// file is chosen not at all.
TEST_F(StartListImportDialogTest, CancelledOrEmptyTakesNothing) {
    // Both rows claim number 1 and both fail, so no participant is left to take.
    const QString path = file("Nr;Name\n1;Anna\n1;Berta\n");
    whenModalShows<StartListImportDialog>([](StartListImportDialog& review) {
        EXPECT_FALSE(review.takeButton()->isEnabled());
        EXPECT_EQ(failedRowsShown(review), (QStringList{"2: Startnummer 1 steht auch in Zeile 3",
                                                        "3: Startnummer 1 steht auch in Zeile 2"}));
        review.reject();
    });
    EXPECT_EQ(AskForStartList(nullptr, chosen(path)), std::nullopt);

    const QString good = file("Nr;Name\n1;Anna\n");
    // This list has a row that could be taken, so the empty result comes from the cancelling.
    whenModalShows<StartListImportDialog>([](StartListImportDialog& review) { review.reject(); });
    EXPECT_EQ(AskForStartList(nullptr, chosen(good)), std::nullopt);
    EXPECT_EQ(AskForStartList(nullptr, [] { return std::optional<QString>(); }), std::nullopt);
}

// Mapping again from the review reads the rows anew.
TEST_F(StartListImportDialogTest, MappingAgainReadsTheRowsAnew) {
    const QString path = file("Nr;Name;Alt\n1;Anna;5\nx;Berta;6\n");
    const StartListSheet sheet = ReadStartListSheet(path);
    StartListImportDialog review(sheet, RecognisedColumns(sheet.headings), "liste.csv");
    EXPECT_EQ(failedRowsShown(review),
              QStringList{"3: Startnummer „x“ ist keine Zahl von 1 bis 999999"});
    review.setMapColumns([](const StartListSheet&, const ColumnMapping& proposed) {
        ColumnMapping mapping = proposed;
        // Columns count from 0, so 2 is "Alt": the numbers become 5 and 6 in place of 1 and "x",
        // and row 3 no longer fails.
        mapping.set(StartListField::StartNumber, 2);
        return std::optional<ColumnMapping>(mapping);
    });
    QTest::mouseClick(review.mapButton(), Qt::LeftButton);
    EXPECT_EQ(failedRowsShown(review), QStringList());
    EXPECT_TRUE(review.takeButton()->isEnabled());
    ASSERT_EQ(review.import().participants.size(), 2u);
    EXPECT_EQ(review.import().participants[1].startNumber, 6);
}

} // namespace
