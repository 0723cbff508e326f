/*
 * Compares the calls an export sends to the word processor's automation server with a recorded
 * log, entry by entry and in order; no document is looked at. The fixture provides a starting
 * document, a short protocol and an empty log, and its tests set off the export by button, popup
 * item, save dialog or a direct call. Failures are switched on in the fake server by call name,
 * and the tests then look at the error report, the popup item and the mouse cursor.
 */
#include "protocol/WordExport.h"

#include "ProtocolWindow.h"
#include "platform/Errors.h"
#include "protocol/ProtocolCommandState.h"
#include "support/ErrorReportRecorder.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

namespace {

class WordExportTest : public ProtocolWindow {
protected:
    // The log is cleared last, so a test's expected log can begin with "create Word.Basic"
    // whatever the preparation recorded. The starting document has to exist, or the export would
    // begin with FileNew instead of FileOpen.
    void SetUp() override {
        ProtocolWindow::SetUp();
        ASSERT_TRUE(writeBytes(window->wordTemplatePath(), "{\\rtf1 Vorlage}"));
        addLines({QStringLiteral("Nr. 7  Läufer"), QString(), QStringLiteral("1.05,43")});
        fake.automation.clearLog();
    }

    // The argument as the log writes it, quoted and in parentheses directly after the call's name.
    QString templateArgument() const {
        return QStringLiteral("(\"") + window->wordTemplatePath() + QStringLiteral("\")");
    }
    // The three lines of SetUp in a single Insert: the empty one in the middle shows as two CR LF
    // in a row, and the last line has its CR LF too.
    const QString insertedText =
        QStringLiteral("Word.Basic.Insert(\"Nr. 7  Läufer\r\n\r\n1.05,43\r\n\")");
};

} // namespace

// An export in the foreground has no AppClose in its log: the word processor is released but stays
// open with the document.
TEST_F(WordExportTest, ShownUnderTheTimeStampedNameFromToolButtonAndPopupItem) {
    window->ui().bWord->click();
    const QStringList expected{
        QStringLiteral("create Word.Basic"),
        QStringLiteral("Word.Basic.AppMaximize()"),
        QStringLiteral("Word.Basic.FileOpen") + templateArgument(),
        insertedText,
        QStringLiteral("Word.Basic.FileSaveAs(\"2026-12-16-09-05.doc\")"),
        QStringLiteral("release Word.Basic"),
    };
    EXPECT_EQ(fake.automation.log(), expected);
    EXPECT_EQ(window->wordTemplatePath(), fake.location.folder() + QStringLiteral("Kronalt.doc"));

    // Without this the log would hold both exports and could not equal the list for one.
    fake.automation.clearLog();
    window->ui().exporttoWord1->trigger();
    EXPECT_EQ(fake.automation.log(), expected) << "the same name again within the minute";
    // Qt returns null here only when each override cursor that was set has been restored.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// In the background the window is minimised instead of maximised, the chosen path is passed in
// full, and AppClose comes before the release.
TEST_F(WordExportTest, SaveAsWordTypeExportsInTheBackgroundAndClosesOnEveryPath) {
    const QString path = documents() + QStringLiteral("lauf.doc");
    chooseInFileDialog(path, QStringLiteral("MS Word (*.doc)"));
    window->ui().sbSave->click();
    EXPECT_EQ(fake.automation.log(),
              (QStringList{
                  QStringLiteral("create Word.Basic"), QStringLiteral("Word.Basic.AppMinimize()"),
                  QStringLiteral("Word.Basic.FileOpen") + templateArgument(), insertedText,
                  QStringLiteral("Word.Basic.FileSaveAs(\"") + path + QStringLiteral("\")"),
                  QStringLiteral("Word.Basic.AppClose()"), QStringLiteral("release Word.Basic")}));
    EXPECT_FALSE(QFile::exists(path)) << "the text type's writer is not used";
}

// The heading is typed in the header view, which has to be closed before the protocol is inserted,
// or the lines would land in the page heading.
TEST_F(WordExportTest, WithoutAStartingDocumentAnEmptyOneGetsItsHeading) {
    ASSERT_TRUE(QFile::remove(window->wordTemplatePath()));
    ErrorReportRecorder errors;
    window->ui().bWord->click();
    EXPECT_EQ(fake.automation.log(),
              (QStringList{
                  QStringLiteral("create Word.Basic"),
                  QStringLiteral("Word.Basic.AppMaximize()"),
                  QStringLiteral("Word.Basic.FileNew()"),
                  QStringLiteral("Word.Basic.ViewHeader()"),
                  QStringLiteral("Word.Basic.Insert(\"Zeitenprotokoll\")"),
                  QStringLiteral("Word.Basic.CloseViewHeaderFooter()"),
                  insertedText,
                  QStringLiteral("Word.Basic.FileSaveAs(\"2026-12-16-09-05.doc\")"),
                  QStringLiteral("release Word.Basic"),
              }));
    EXPECT_TRUE(errors.messages.isEmpty()) << "no failure";
}

TEST_F(WordExportTest, ADocumentThatWasNotSavedIsReportedWithTheFileAndTheReason) {
    const QString path = documents() + QStringLiteral("lauf.doc");
    // One failure before the text is inserted and one after it; both must end in the same
    // clean-up.
    for (const QString& failing :
         {QStringLiteral("Word.Basic.FileOpen"), QStringLiteral("Word.Basic.FileSaveAs")}) {
        SCOPED_TRACE(failing.toStdString());
        // A server of its own for each pass, so neither the log nor the failure of the first pass
        // reaches the second.
        RecordingAutomation automation;
        automation.failWhen(failing);
        WordExport word(automation, fake.wallClock, *window->ui().exporttoWord1,
                        window->wordTemplatePath());
        try {
            word.ExportToWord(window->protocol().lines(), WordExport::Background, path);
            ADD_FAILURE() << "reported as saved";
        } catch (const EFileError& error) {
            const QString message = QString::fromLocal8Bit(error.what());
            EXPECT_TRUE(message.startsWith(
                QStringLiteral("Das Word-Dokument konnte nicht gespeichert werden:\n") +
                QDir::toNativeSeparators(path) + QLatin1Char('\n')))
                << message.toStdString();
            EXPECT_TRUE(message.contains(failing)) << "the word processor's reason";
        }
        // Only the last two entries are compared, since what precedes them depends on the call
        // that failed.
        EXPECT_EQ(automation.log().mid(automation.log().size() - 2),
                  (QStringList{QStringLiteral("Word.Basic.AppClose()"),
                               QStringLiteral("release Word.Basic")}))
            << "closed on every path";
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

    // From the save dialog, through the standard error report.
    ErrorReportRecorder errors;
    fake.automation.failWhen(QStringLiteral("Word.Basic.FileSaveAs"));
    // Has to be set up before the click, which does not return while the modal dialog is open.
    whenModalShows<QFileDialog>([path](QFileDialog& dialog) {
        chooseFileType(dialog, QStringLiteral("MS Word (*.doc)"));
        typeFileName(dialog, path);
        acceptFileDialog(dialog);
    });
    QTest::mouseClick(window->ui().sbSave, Qt::LeftButton);
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages.front().contains(QDir::toNativeSeparators(path)));
}

TEST_F(WordExportTest, UnavailableOrUnclosableServerDisablesOnlyThePopupItem) {
    ErrorReportRecorder errors;
    // With no server on offer the export stops at the attempt to create one, so the log has no
    // release either.
    fake.automation.available.clear();
    window->ui().bWord->click();
    EXPECT_EQ(fake.automation.log(), QStringList{QStringLiteral("create Word.Basic")});
    EXPECT_FALSE(window->ui().exporttoWord1->isEnabled());
    EXPECT_TRUE(window->ui().bWord->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(errors.messages.size(), 1) << "nothing was saved";
    EXPECT_TRUE(errors.messages.front().contains(QStringLiteral("2026-12-16-09-05.doc")));
    errors.messages.clear();

    window->protocolCommands().update();
    EXPECT_TRUE(window->ui().exporttoWord1->isEnabled()) << "the next refresh enables it again";

    // The server can be created again but fails at AppClose, a call that only the background
    // export makes.
    fake.automation.available.append(QStringLiteral("Word.Basic"));
    fake.automation.failWhen(QStringLiteral("Word.Basic.AppClose"));
    WordExport word(fake.automation, fake.wallClock, *window->ui().exporttoWord1,
                    window->wordTemplatePath());
    // An exception would fail the test here: once the document is saved, a failing close shows
    // only in the disabled item.
    word.ExportToWord(window->protocol().lines(), WordExport::Background, QStringLiteral("c.doc"));
    EXPECT_FALSE(window->ui().exporttoWord1->isEnabled());
    EXPECT_TRUE(errors.messages.isEmpty()) << "saved before the server failed to close";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(WordExportText, EveryLineEndsWithCrLfTheLastOneToo) {
    EXPECT_EQ(WordExport::protocolText({QStringLiteral("a"), QString(), QStringLiteral("b")}),
              QStringLiteral("a\r\n\r\nb\r\n"));
    // No lines give no text at all, not a single CR LF.
    EXPECT_EQ(WordExport::protocolText({}), QString());
}
