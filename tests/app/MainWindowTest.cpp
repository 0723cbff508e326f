#include "app/QuitQuestion.h"
#include "app/TFDlgYesNo.h"
#include "app/TFormMain.h"
#include "controls/TBitBtnWithColor.h"
#include "controls/TDigit.h"
#include "controls/TLed.h"
#include "platform/registry/FileRegistry.h"
#include "protocol/ProtocolBackup.h"
#include "protocol/ProtocolPane.h"
#include "settings/SettingsStore.h"
#include "support/ErrorReportRecorder.h"
#include "support/FakePlatform.h"
#include "support/ModalDialogDriver.h"
#include "support/PaintCounter.h"
#include "timing/TimeDisplay.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class MainWindow : public ::testing::Test {
protected:
    MainWindow() {
        window = std::make_unique<TFormMain>(fake.platform());
        window->show();
        QApplication::setActiveWindow(window.get());
    }

    FakePlatform fake;
    std::unique_ptr<TFormMain> window;
};

} // namespace

TEST_F(MainWindow, FirstStartShowsTheDesignState) {
    const MainWindowUi& ui = window->ui();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kronalt  3.0"));
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    // 800 x 418 outside a usual frame.
    EXPECT_EQ(window->size(), QSize(792, 383));
    EXPECT_EQ(window->minimumSize(), QSize(792, 383));
    EXPECT_FALSE(ui.sbRet->isVisible());
    // Hand, and no light barrier to show: both lamps dark.
    EXPECT_EQ(ui.LedModus->ledColor(), TLed::LedColor::Off);
    EXPECT_EQ(ui.LabelModus->text(), QStringLiteral("&Hand"));
    EXPECT_EQ(ui.LedSignal->ledColor(), TLed::LedColor::Off);
    EXPECT_EQ(ui.PanelTimer->Digit6->value(), 0);
    EXPECT_EQ(ui.PanelTimer->Digit1->colorOn(), ui.PanelTimer->DigitColors.dimmed);
    EXPECT_NE(ui.PanelDate->text(), QStringLiteral("00:00"));
    EXPECT_TRUE(ui.PanelDate->text().contains(QStringLiteral("   ")));

    EXPECT_TRUE(ui.mStart->isEnabled());
    for (const QAction* item : {ui.mLAP, ui.mStop, ui.mReset})
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_TRUE(ui.bSTART->isEnabled());
    EXPECT_FALSE(ui.bLAP->isEnabled());
    EXPECT_FALSE(ui.sbCLS->isEnabled()) << "nothing to clear in an empty protocol";
}

TEST_F(MainWindow, ShortcutTableMatchesTheMenu) {
    const MainWindowUi& ui = window->ui();
    const struct {
        const QAction* item;
        QKeySequence shortcut;
    } table[] = {
        {ui.mStart, QKeySequence(Qt::ALT | Qt::Key_S)},
        {ui.mLAP, QKeySequence(Qt::ALT | Qt::Key_L)},
        {ui.mStop, QKeySequence(Qt::ALT | Qt::Key_P)},
        {ui.mReset, QKeySequence(Qt::Key_Delete)},
        {ui.Auto1, QKeySequence(Qt::ALT | Qt::Key_H)},
        {ui.Hand1, QKeySequence(Qt::ALT | Qt::Key_A)},
        {ui.EinstellunGen1, QKeySequence(Qt::ALT | Qt::Key_E)},
        {ui.Hilfe1, QKeySequence(Qt::ALT | Qt::Key_I)},
        {ui.Drucker1, QKeySequence(Qt::ALT | Qt::Key_D)},
        {ui.Beenden1, QKeySequence(Qt::ALT | Qt::Key_B)},
        {ui.mHilfe, QKeySequence(Qt::Key_F1)},
        {ui.Modus1, QKeySequence(Qt::ALT | Qt::Key_M)},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.item->shortcut(), row.shortcut) << row.item->objectName().toStdString();
}

TEST_F(MainWindow, KeyOfADisabledItemIsSwallowed) {
    // Del belongs to the disabled RESET item: it must not delete text in the pane.
    window->protocol().AddProtocolLine(QStringLiteral("abc"));
    window->ui().Memo1->setFocus();
    window->ui().Memo1->moveCursor(QTextCursor::Start);
    QTest::keyClick(window->ui().Memo1, Qt::Key_Delete);
    EXPECT_EQ(window->ui().Memo1->toPlainText(), QStringLiteral("abc\n"));

    // Any other key still edits the pane.
    QTest::keyClick(window->ui().Memo1, Qt::Key_X);
    EXPECT_EQ(window->ui().Memo1->toPlainText(), QStringLiteral("xabc\n"));
}

TEST_F(MainWindow, HelpKeysOpenTheHelpFileBesideTheExecutable) {
    QTest::keyClick(window.get(), Qt::Key_F1);
    QTest::keyClick(window.get(), Qt::Key_I, Qt::AltModifier);
    const QString expected = fake.location.directory.path() + QStringLiteral("/Kronalt.hlp");
    EXPECT_EQ(fake.help.shown, QStringList({expected, expected}));

    // The help window opens right of the main window, where the running time is not.
    ASSERT_TRUE(fake.help.lastPlace);
    window->move(-500, 0); // the offscreen screen is as wide as the window
    const std::optional<WindowPlace> place = fake.help.lastPlace(QSize(400, 300), QSize(200, 100));
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->frameTopLeft, window->frameGeometry().topRight() + QPoint(1, 0));
}

TEST_F(MainWindow, EmptyProtocolClosesWithoutAsking) {
    EXPECT_TRUE(window->close());
}

TEST_F(MainWindow, ProtocolTextAsksBeforeClosing) {
    window->protocol().AddProtocolLine(QString());
    QString question;
    whenModalShows<TFDlgYesNo>([&](TFDlgYesNo& dialog) {
        question = dialog.Label1->text();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(window->close());
    EXPECT_EQ(question, QStringLiteral("Beenden?"));
    EXPECT_TRUE(window->isVisible());

    whenModalShows<TFDlgYesNo>([](TFDlgYesNo& dialog) { dialog.CancelBtn->click(); });
    EXPECT_FALSE(window->close());

    whenModalShows<TFDlgYesNo>([](TFDlgYesNo& dialog) { dialog.OKBtn->click(); });
    EXPECT_TRUE(window->close());
}

// A window of the program left open would keep it running after "Ja" (Qt quits when the
// last window closes): the results and the board from their keys, and a window of the
// main window's own, as the live page's address window and the start list are.
TEST_F(MainWindow, EveryWindowClosesWithTheMainWindow) {
    QTest::keyClick(window.get(), Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
    QWidget ownWindow(window.get(), Qt::Window);
    ownWindow.show();
    QWidget elsewhere;
    elsewhere.show();
    window->protocol().AddProtocolLine(QString());

    whenModalShows<TFDlgYesNo>([](TFDlgYesNo& dialog) { dialog.OKBtn->click(); });
    ASSERT_TRUE(window->close());
    for (QWidget* other : QApplication::topLevelWidgets())
        EXPECT_FALSE(other->isVisible())
            << other->metaObject()->className() << " " << other->windowTitle().toStdString();
}

TEST(QuitQuestion, NamesWhatIsAtStakeAndPutsTheFocusOnNoThen) {
    const struct {
        std::optional<int> run;
        bool backupFailing;
        bool protocolEmpty;
        QuitQuestion expected;
    } cases[] = {
        {std::nullopt, false, true, {.ask = false, .text = "Beenden?"}},
        {std::nullopt, true, true, {.ask = false, .text = "Beenden?"}},
        {std::nullopt, false, false, {.ask = true, .text = "Beenden?"}},
        {5,
         false,
         false,
         {.ask = true, .text = "Lauf Nr. 5 läuft noch.\nBeenden?", .focusOnNo = true}},
        {5,
         false,
         true,
         {.ask = true, .text = "Lauf Nr. 5 läuft noch.\nBeenden?", .focusOnNo = true}},
        {std::nullopt,
         true,
         false,
         {.ask = true,
          .text = "Das Protokoll konnte nicht gesichert werden.\nBeenden?",
          .focusOnNo = true,
          .namesBackupFailure = true}},
        {21,
         true,
         false,
         {.ask = true,
          .text = "Lauf Nr. 21 läuft noch.\nDas Protokoll konnte nicht gesichert werden.\nBeenden?",
          .focusOnNo = true,
          .namesBackupFailure = true}},
    };
    for (const auto& c : cases) {
        const QuitQuestion question = QuitQuestionFor(c.run, c.backupFailing, c.protocolEmpty);
        SCOPED_TRACE(c.expected.text.toStdString());
        EXPECT_EQ(question.ask, c.expected.ask);
        EXPECT_EQ(question.text, c.expected.text);
        EXPECT_EQ(question.focusOnNo, c.expected.focusOnNo);
        EXPECT_EQ(question.namesBackupFailure, c.expected.namesBackupFailure);
    }
}

namespace {

// What the quit question showed, and which of its buttons had the focus.
struct AskedQuestion {
    QString text;
    bool focusOnNo = false;
    bool shownWhole = false;
};

// Answers the next quit question with a key, the way an operator does: Enter takes
// the button that has the focus.
void answerQuitWith(Qt::Key key, AskedQuestion& asked) {
    whenModalShows<TFDlgYesNo>([&asked, key](TFDlgYesNo& dialog) {
        asked.text = dialog.Label1->text();
        asked.focusOnNo = dialog.focusWidget() == dialog.CancelBtn;
        asked.shownWhole =
            dialog.Label1->height() >= dialog.Label1->heightForWidth(dialog.Label1->width()) &&
            dialog.CancelBtn->geometry().top() >= dialog.Label1->geometry().bottom() &&
            dialog.rect().contains(dialog.CancelBtn->geometry());
        QTest::keyClick(dialog.focusWidget(), key);
    });
}

} // namespace

TEST_F(MainWindow, QuitDuringARunNamesTheRunAndEnterKeepsItGoing) {
    const MainWindowUi& ui = window->ui();
    ui.seStartN->setValue(5);
    QTest::mouseClick(ui.bSTART, Qt::LeftButton);
    ASSERT_TRUE(window->clock().isActive());

    AskedQuestion asked;
    answerQuitWith(Qt::Key_Return, asked);
    QTest::mouseClick(ui.bBeenden, Qt::LeftButton);

    EXPECT_EQ(asked.text, QStringLiteral("Lauf Nr. 5 läuft noch.\nBeenden?"));
    EXPECT_TRUE(asked.focusOnNo);
    EXPECT_TRUE(asked.shownWhole);
    EXPECT_TRUE(window->isVisible()) << "Enter answered \"Nein\"";
    EXPECT_TRUE(window->clock().isActive());
}

TEST_F(MainWindow, QuitWhileTheBackupFailsSaysSoAndClosesOnlyOnYes) {
    window->protocol().AddProtocolLine(QStringLiteral("     Nr. : 1 Anna"));
    // A folder in the backup file's place makes every backup write fail.
    ASSERT_TRUE(QDir(window->backup().BackupFilePath()).mkpath(QStringLiteral(".")));
    window->backup().SaveBackupProtocol();
    window->backup().WaitForBackup();
    ASSERT_FALSE(window->backup().writer().failure().isEmpty());

    AskedQuestion asked;
    answerQuitWith(Qt::Key_Return, asked);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(asked.text, QStringLiteral("Das Protokoll konnte nicht gesichert werden.\nBeenden?"));
    EXPECT_TRUE(asked.focusOnNo);
    EXPECT_TRUE(asked.shownWhole);

    // Told and answered "Ja": the operator gave the protocol up knowingly, and is not
    // told again once the window has gone.
    const ErrorReportRecorder errors;
    whenModalShows<TFDlgYesNo>([](TFDlgYesNo& dialog) { dialog.OKBtn->click(); });
    EXPECT_TRUE(window->close());
    window.reset();
    EXPECT_TRUE(errors.messages.isEmpty());
}

TEST_F(MainWindow, AFinalWriteThatFailsKeepsTheWindowOpenWithTheReason) {
    window->protocol().AddProtocolLine(QStringLiteral("     Nr. : 1 Anna"));
    window->backup().SaveBackupProtocol();
    window->backup().WaitForBackup();
    ASSERT_TRUE(window->backup().writer().failure().isEmpty());
    // The disk goes away after the last write that worked.
    ASSERT_TRUE(QFile::remove(window->backup().BackupFilePath()));
    ASSERT_TRUE(QDir(window->backup().BackupFilePath()).mkpath(QStringLiteral(".")));

    const ErrorReportRecorder errors;
    AskedQuestion asked;
    answerQuitWith(Qt::Key_Return, asked);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(asked.text, QStringLiteral("Beenden?"));
    EXPECT_FALSE(asked.focusOnNo) << "nothing was known to be at stake";
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages.front().contains(QStringLiteral("Protokoll speichern unter")))
        << errors.messages.front().toStdString();
    EXPECT_TRUE(errors.messages.front().contains(
        QDir::toNativeSeparators(window->backup().BackupFilePath())))
        << errors.messages.front().toStdString();
    QCoreApplication::processEvents(); // the writer's news reaches the status line
    EXPECT_TRUE(window->ui().LabelBackupStatus->isVisible());

    // The next question says what is at stake.
    answerQuitWith(Qt::Key_Escape, asked);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(asked.text, QStringLiteral("Das Protokoll konnte nicht gesichert werden.\nBeenden?"));
    EXPECT_TRUE(asked.focusOnNo);
    window.reset(); // its shutdown fails to write as well, and says so
}

// No other widget of the window lies over a digit of the display, so a clock tick puts
// the changed digits on the screen straight away, without the paint events that
// would cost more than the digits themselves.
TEST_F(MainWindow, ClockTicksShowTheDigitsWithoutPaintEvents) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();
    TimeDisplay& display = *window->ui().PanelTimer;
    std::vector<std::unique_ptr<PaintCounter>> counters;
    for (TDigit* digit : display.digits())
        counters.push_back(std::make_unique<PaintCounter>(*digit));
    for (const std::int32_t milliseconds : {10, 120, 1230, 12340, 60000, 3723450, 36000000}) {
        display.ShowTime(1, milliseconds);
        display.ShowTime(2, milliseconds);
    }
    for (const auto& counter : counters)
        EXPECT_EQ(counter->count(), 0);
}

// Both files the program keeps for itself fail: the backup is a link it will not write
// through, the settings key file a link to nowhere. The red line names both, neither
// hides the other, and the settings that cannot be saved at the end are reported too.
TEST(MainWindowFileStatus, ASettingsKeyThatCannotBeSavedIsToldBesideTheBackup) {
    FakePlatform fake;
    QTemporaryDir config;
    FileRegistry registry(config.path());
    const QString keyFile = registry.fileOfKey(SettingsKeyPath(fake.location.baseName()));
    const QString nowhere = config.path() + QStringLiteral("/nowhere/Kronalt.reg");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(keyFile).path()));
    ASSERT_TRUE(QFile::link(nowhere, keyFile));
    const QString backupFile = fake.location.directory.path() + "/Kronalt-Sicherungsdatei.txt";
    ASSERT_TRUE(QFile::link(config.path() + QStringLiteral("/elsewhere.txt"), backupFile));

    const Platform platform{fake.ticks, fake.wallClock,   fake.location,   fake.shell,  fake.help,
                            registry,   fake.serialPorts, fake.automation, fake.modules};
    auto window = std::make_unique<TFormMain>(platform);
    window->show();
    const QLabel* status = window->ui().LabelBackupStatus;
    const auto statusLines = [status] { return status->text().split(u'\n'); };
    EXPECT_TRUE(status->isVisible());
    ASSERT_EQ(statusLines().size(), 2) << status->text().toStdString();
    EXPECT_TRUE(statusLines()[0].startsWith(QStringLiteral("Die Sicherungsdatei")));
    EXPECT_TRUE(statusLines()[1].startsWith(QStringLiteral("Die Einstellungsdatei")));
    EXPECT_TRUE(statusLines()[1].contains(QStringLiteral("symbolischer Link")));

    // START stores its stamp, and the backup is written: both fail, both are shown.
    QTest::mouseClick(window->ui().bSTART, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QStringList lines = statusLines();
        return lines.size() == 2 && lines[0].startsWith("Sicherungsdatei nicht geschrieben") &&
               lines[1].startsWith("Einstellungen nicht gespeichert: Die Einstellungsdatei");
    })) << status->text().toStdString();

    ErrorReportRecorder report;
    window.reset();
    ASSERT_EQ(report.messages.size(), 2) << report.messages.join(u'\n').toStdString();
    EXPECT_TRUE(report.messages[0].startsWith(QStringLiteral("Einstellungen nicht gespeichert")));
    EXPECT_TRUE(report.messages[1].startsWith(QStringLiteral("Sicherungsdatei nicht geschrieben")));
    EXPECT_FALSE(QFileInfo::exists(nowhere)) << "nothing made at the link's target";
    EXPECT_TRUE(QFileInfo(keyFile).isSymLink());
}
