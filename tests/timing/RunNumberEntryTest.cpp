// The run number and name entry: where the number goes on after a restart, a number
// typed into the name field, and a name the protocol's code page cannot hold.
#include "timing/RunNumberEntry.h"

#include "protocol/format/ProtocolRuns.h"
#include "timing/RunWindow.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(RunNumberAfter, FollowsTheLastNumberedRunAndKeepsTheOneOfferedForResuming) {
    const QStringList finished = {
        "     Nr. : 20 Anna", "H  Start : 00:00.00,00  10:00.00", "H  Stopp :       59,99", "",
        "     Nr. : 21 Bert", "H  Start : 00:00.00,00  10:02.00", "H  Stopp :     1.01,00", ""};
    const QStringList going =
        finished + QStringList{"     Nr. : 22 Cara", "H  Start : 00:00.00,00  10:04.00",
                               "H  Split :       30,00   1.    0,00"};
    const QStringList unnumbered = finished + QStringList{"H  Start : 00:00.00,00  10:04.00"};
    const QStringList renumbered =
        going + QStringList{"", "     Nr. : 5 Dora", "H  Start : 00:00.00,00  10:09.00",
                            "H  Stopp :       50,00"};
    const struct {
        const char* name;
        QStringList protocol;
        bool resumable;
        std::optional<int> next;
    } cases[] = {
        {"empty protocol", {}, false, std::nullopt},
        {"no number line", {"Kaffeepause"}, true, std::nullopt},
        {"last run finished", finished, false, 22},
        {"last run finished, a stamp left over", finished, true, 22},
        {"last run going, offered for resuming", going, true, 22},
        {"last run going, not resumable", going, false, 23},
        {"last run without a number", unnumbered, true, 22},
        {"the operator renumbered the last run", renumbered, false, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunNumberAfter(ReadProtocolRuns(c.protocol).runs, c.resumable), c.next);
    }
}

// Types the text key by key, letters beyond ASCII included.
void typeText(QWidget* widget, const QString& text) {
    for (const QChar letter : text)
        QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(letter.toUpper().unicode()),
                            QString(letter), Qt::NoModifier);
}

class RunNumberEntryTest : public ::testing::Test {
protected:
    RunNumberEntryTest() { w.showActive(); }

    void typeName(const QString& text) {
        QTest::mouseClick(w.editStartN, Qt::LeftButton);
        w.editStartN->selectAll();
        typeText(w.editStartN, text);
    }

    QByteArray backupFile() {
        w.backup->WaitForBackup();
        QFile file(w.platform.location.directory.path() +
                   QStringLiteral("/Kronalt-Sicherungsdatei.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    RunWindow w;
};

// A number typed alone into the name field is the run's number, never its name as well.
TEST_F(RunNumberEntryTest, ANumberAloneInTheNameFieldIsTheNumberAndNoName) {
    for (const QString& typed : {QStringLiteral("21"), QStringLiteral(" 21 ")}) {
        SCOPED_TRACE(typed.toStdString());
        w.seStartN->setValue(3);
        typeName(typed);
        QTest::keyClick(w.editStartN, Qt::Key_Return);
        EXPECT_EQ(w.seStartN->value(), 21);
        EXPECT_EQ(w.editStartN->text(), QString());
        QTest::keyClick(&w.window, Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(w.protocolLines().filter(QStringLiteral("Nr. :")).constLast(),
                  QStringLiteral("     Nr. : 21 "));
        QTest::keyClick(&w.window, Qt::Key_P, Qt::AltModifier);
        w.mReset->trigger();
        EXPECT_EQ(w.seStartN->value(), 22);
    }
    // A name with a number in it stays a name.
    typeName(QStringLiteral("21 Anna"));
    QTest::keyClick(w.editStartN, Qt::Key_Return);
    EXPECT_EQ(w.seStartN->value(), 22);
    w.mStart->trigger();
    EXPECT_EQ(w.protocolLines().filter(QStringLiteral("Nr. :")).constLast(),
              QStringLiteral("     Nr. : 22 21 Anna"));
}

// The protocol keeps its code page: the letters it cannot hold go in as their closest
// letters, and the operator sees that form in the name field while typing.
TEST_F(RunNumberEntryTest, ANameBeyondTheCodePageShowsTheFormTheProtocolStores) {
    QLabel* const note = w.LabelNameInProtocol;
    typeName(QStringLiteral("Jörg Øster-Straß"));
    EXPECT_FALSE(note->isVisible()) << "all of it is in the code page";

    typeName(QStringLiteral("Łukasz Dvořák"));
    ASSERT_TRUE(note->isVisible()) << "shown while typing, before any START";
    EXPECT_EQ(note->text(), QStringLiteral("Protokoll: Lukasz Dvorák"));
    EXPECT_TRUE(note->toolTip().contains(QStringLiteral("„Lukasz Dvorák“")));
    EXPECT_EQ(note->geometry().right(), w.editStartN->width() - 1) << "in the field's right end";
    EXPECT_LE(note->width(), w.editStartN->width() * 3 / 5);
    EXPECT_EQ(w.editStartN->textMargins().right(), note->width())
        << "the typed text keeps clear of it";
    EXPECT_EQ(w.editStartN->text(), QStringLiteral("Łukasz Dvořák")) << "as typed";

    QTest::keyClick(w.editStartN, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(w.protocolLines().constFirst(), QStringLiteral("     Nr. : 1 Lukasz Dvorák"));
    EXPECT_TRUE(backupFile().startsWith("     Nr. : 1 Lukasz Dvor\xE1k\r\n"));

    w.mStop->trigger();
    w.mReset->trigger();
    typeName(QStringLiteral("Anna"));
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(w.editStartN->textMargins().right(), 0);
}

} // namespace
