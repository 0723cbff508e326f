#include "protocol/WordExport.h"

#include "ProtocolWindow.h"
#include "protocol/ProtocolCommandState.h"
#include "support/ErrorReportRecorder.h"

#include <QGuiApplication>

namespace {

class WordExportTest : public ProtocolWindow {
protected:
    void SetUp() override {
        ProtocolWindow::SetUp();
        addLines({QStringLiteral("Nr. 7  Läufer"), QString(), QStringLiteral("1.05,43")});
        fake.automation.clearLog();
    }

    QString templateArgument() const {
        return QStringLiteral("(\"") + window->wordTemplatePath() + QStringLiteral("\")");
    }
    const QString insertedText =
        QStringLiteral("Word.Basic.Insert(\"Nr. 7  Läufer\r\n\r\n1.05,43\r\n\")");
};

} // namespace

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

    fake.automation.clearLog();
    window->ui().exporttoWord1->trigger();
    EXPECT_EQ(fake.automation.log(), expected) << "the same name again within the minute";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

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

TEST_F(WordExportTest, MissingStartingDocumentEndsTheCallsSilently) {
    fake.automation.failWhen(QStringLiteral("Word.Basic.FileOpen"));
    ErrorReportRecorder errors;
    WordExport word(fake.automation, fake.wallClock, *window->ui().exporttoWord1,
                    window->wordTemplatePath());

    word.ExportToWord(window->protocol().lines(), WordExport::Shown, QStringLiteral("a.doc"));
    EXPECT_EQ(fake.automation.log(),
              (QStringList{QStringLiteral("create Word.Basic"),
                           QStringLiteral("Word.Basic.AppMaximize()"),
                           QStringLiteral("Word.Basic.FileOpen") + templateArgument(),
                           QStringLiteral("release Word.Basic")}));

    fake.automation.clearLog();
    word.ExportToWord(window->protocol().lines(), WordExport::Background, QStringLiteral("b.doc"));
    EXPECT_EQ(fake.automation.log(),
              (QStringList{
                  QStringLiteral("create Word.Basic"), QStringLiteral("Word.Basic.AppMinimize()"),
                  QStringLiteral("Word.Basic.FileOpen") + templateArgument(),
                  QStringLiteral("Word.Basic.AppClose()"), QStringLiteral("release Word.Basic")}));
    EXPECT_TRUE(errors.messages.isEmpty());
    EXPECT_TRUE(window->ui().exporttoWord1->isEnabled()) << "the server itself was there";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(WordExportTest, UnavailableOrUnclosableServerDisablesOnlyThePopupItem) {
    ErrorReportRecorder errors;
    fake.automation.available.clear();
    window->ui().bWord->click();
    EXPECT_EQ(fake.automation.log(), QStringList{QStringLiteral("create Word.Basic")});
    EXPECT_FALSE(window->ui().exporttoWord1->isEnabled());
    EXPECT_TRUE(window->ui().bWord->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    window->protocolCommands().update();
    EXPECT_TRUE(window->ui().exporttoWord1->isEnabled()) << "the next refresh enables it again";

    fake.automation.available.append(QStringLiteral("Word.Basic"));
    fake.automation.failWhen(QStringLiteral("Word.Basic.AppClose"));
    WordExport word(fake.automation, fake.wallClock, *window->ui().exporttoWord1,
                    window->wordTemplatePath());
    word.ExportToWord(window->protocol().lines(), WordExport::Background, QStringLiteral("c.doc"));
    EXPECT_FALSE(window->ui().exporttoWord1->isEnabled());
    EXPECT_TRUE(errors.messages.isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(WordExportText, EveryLineEndsWithCrLfTheLastOneToo) {
    EXPECT_EQ(WordExport::protocolText({QStringLiteral("a"), QString(), QStringLiteral("b")}),
              QStringLiteral("a\r\n\r\nb\r\n"));
    EXPECT_EQ(WordExport::protocolText({}), QString());
}
