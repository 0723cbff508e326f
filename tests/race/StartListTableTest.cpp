// The start list's table on the real widgets: edits in place, rows added and removed,
// and what is refused, each checked in the table and in the race file.
#include "race/RaceFile.h"
#include "race/StartListModel.h"
#include "race/StartListWindow.h"
#include "support/IndependentReader.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Types text key by key, letters beyond ASCII too (QTest::keyClicks takes ASCII only).
void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Enter ends the editing; the view takes the value over once the event loop turns.
void pressEnter(QWidget* editor) {
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

Participant participant(int number, const char* surname, const char* firstName) {
    Participant p;
    p.startNumber = number;
    p.surname = QString::fromUtf8(surname);
    p.firstName = QString::fromUtf8(firstName);
    p.category = QStringLiteral("D");
    return p;
}

class StartListTableTest : public ::testing::Test {
protected:
    StartListTableTest() {
        file_ = RaceFile::create(dir_.filePath(QStringLiteral("rennen.kronalt")),
                                 Race{.name = QStringLiteral("Test"),
                                      .date = QDate(2027, 1, 17),
                                      .place = {},
                                      .organiser = {},
                                      .runCount = 1});
        file_->replaceStartList({participant(10, "Müller", "Jörg"), participant(3, "Ünal", "Ayşe"),
                                 participant(7, "Berg", "Anna")});
        model_.emplace(file_->startList(), [this](const std::vector<Participant>& list) {
            if (failStore_)
                throw ERaceFileError(QStringLiteral("Der Datenträger ist voll."));
            file_->replaceStartList(list);
        });
        window_.emplace(*model_);
        window_->show();
        QApplication::setActiveWindow(&*window_);
    }

    // The cell's editor that is open: the one shown, not one closed and not yet deleted.
    QLineEdit* openEditor() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QLineEdit* editor : window_->table()->viewport()->findChildren<QLineEdit*>()) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    }

    // Types into a cell as an operator does: the cell chosen, F2, the text typed, Enter.
    void type(int row, int column, const QString& text) {
        QTableView* table = window_->table();
        table->setCurrentIndex(model_->index(row, column));
        QTest::keyClick(table, Qt::Key_F2);
        QLineEdit* editor = openEditor();
        ASSERT_NE(editor, nullptr) << "no editor for the cell";
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        typeText(editor, text);
        pressEnter(editor);
    }

    // The start list as the sqlite3 program reads it from the file.
    QString inFile() const {
        return RunIndependentReader(
                   QStringLiteral("sqlite3"),
                   {QStringLiteral("-readonly"), file_->path(),
                    QStringLiteral("SELECT start_number || ' ' || surname FROM start_list "
                                   "ORDER BY start_order")})
            .trimmed();
    }
    QString shown(int row, int column) const {
        return model_->index(row, column).data().toString();
    }

    QTemporaryDir dir_;
    std::unique_ptr<RaceFile> file_;
    bool failStore_ = false;
    std::optional<StartListModel> model_;
    std::optional<StartListWindow> window_;
};

TEST_F(StartListTableTest, AnEditInPlaceIsStoredAtOnce) {
    type(1, StartListModel::Surname, QStringLiteral("Ünal-Berger"));
    type(1, StartListModel::Number, QStringLiteral("4"));
    type(2, StartListModel::YearOfBirth, QStringLiteral("2011"));
    EXPECT_EQ(shown(1, StartListModel::Number), QStringLiteral("4"));
    EXPECT_EQ(shown(1, StartListModel::Surname), QStringLiteral("Ünal-Berger"));
    EXPECT_EQ(inFile(), QStringLiteral("10 Müller\n4 Ünal-Berger\n7 Berg"));
    EXPECT_EQ(file_->startList().at(2).yearOfBirth, 2011);
    EXPECT_FALSE(window_->messageLine()->isVisible());
}

TEST_F(StartListTableTest, ANumberTwiceOrMissingIsRefusedInGerman) {
    struct Case {
        int column;
        QString typed;
        QString message;
    };
    const Case cases[] = {
        {StartListModel::Number, QStringLiteral("7"),
         QStringLiteral("Die Startnummer 7 ist schon vergeben.")},
        {StartListModel::Number, QString(),
         QStringLiteral("Die Startnummer muss eine ganze Zahl ab 1 sein.")},
        {StartListModel::Number, QStringLiteral("0"),
         QStringLiteral("Die Startnummer muss eine ganze Zahl ab 1 sein.")},
        {StartListModel::Number, QStringLiteral("zehn"),
         QStringLiteral("Die Startnummer muss eine ganze Zahl ab 1 sein.")},
        {StartListModel::YearOfBirth, QStringLiteral("11"),
         QStringLiteral("Der Jahrgang ist ein Jahr wie 2011, oder leer.")},
    };
    for (const Case& c : cases) {
        type(0, c.column, c.typed);
        EXPECT_EQ(window_->messageLine()->text(), c.message) << c.typed.toStdString();
        EXPECT_TRUE(window_->messageLine()->isVisible());
        EXPECT_EQ(shown(0, StartListModel::Number), QStringLiteral("10"));
        EXPECT_EQ(inFile(), QStringLiteral("10 Müller\n3 Ünal\n7 Berg"));
    }
    // The next edit that is taken clears the line.
    type(0, StartListModel::Club, QStringLiteral("SC Jöchle"));
    EXPECT_FALSE(window_->messageLine()->isVisible());
}

TEST_F(StartListTableTest, RowsAreAddedBelowTheCurrentOneAndSelectedRowsRemoved) {
    window_->table()->setCurrentIndex(model_->index(0, StartListModel::Surname));
    QTest::mouseClick(window_->addButton(), Qt::LeftButton);
    // The new row takes a free number and its name is being typed.
    QLineEdit* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    typeText(editor, QStringLiteral("Neu"));
    pressEnter(editor);
    EXPECT_EQ(inFile(), QStringLiteral("10 Müller\n11 Neu\n3 Ünal\n7 Berg"));

    window_->table()->selectRow(0);
    window_->table()->selectionModel()->select(model_->index(3, 0), QItemSelectionModel::Select |
                                                                        QItemSelectionModel::Rows);
    QTest::mouseClick(window_->removeButton(), Qt::LeftButton);
    EXPECT_EQ(inFile(), QStringLiteral("11 Neu\n3 Ünal"));
    EXPECT_EQ(model_->rowCount(), 2);
}

TEST_F(StartListTableTest, AFailedStoreIsToldAndTheEditKeptInTheProgram) {
    failStore_ = true;
    type(2, StartListModel::Surname, QStringLiteral("Bergmann"));
    EXPECT_EQ(shown(2, StartListModel::Surname), QStringLiteral("Bergmann"));
    EXPECT_EQ(window_->messageLine()->text(),
              QStringLiteral("Der Datenträger ist voll. Die Änderung ist nur im Programm."));
    EXPECT_EQ(inFile(), QStringLiteral("10 Müller\n3 Ünal\n7 Berg"));
    // Once the disk takes writes again, the next edit stores both.
    failStore_ = false;
    type(0, StartListModel::Surname, QStringLiteral("Müller-Lüdenscheid"));
    EXPECT_EQ(inFile(), QStringLiteral("10 Müller-Lüdenscheid\n3 Ünal\n7 Bergmann"));
    EXPECT_FALSE(window_->messageLine()->isVisible());
}

} // namespace
