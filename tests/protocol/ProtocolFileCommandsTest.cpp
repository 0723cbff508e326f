#include "protocol/ProtocolFileCommands.h"

#include "ProtocolWindow.h"
#include "protocol/ProtocolBackup.h"
#include "support/ErrorReportRecorder.h"
#include "support/FileBytes.h"
#include "support/NamedPipe.h"

#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

namespace {

class FileCommands : public ProtocolWindow {
protected:
    void SetUp() override {
        ProtocolWindow::SetUp();
        addLines(protocol);
    }

    ProtocolFileCommands& commands() const { return *window->findChild<ProtocolFileCommands*>(); }
    QPlainTextEdit& memo() const { return *window->ui().Memo1; }

    const QStringList protocol{QStringLiteral("Nr. 1  Anna"), QStringLiteral("START  H"), QString(),
                               QStringLiteral("Nr. 2  Bär")};
};

} // namespace

TEST_F(FileCommands, NewProtocolEmptiesThePaneOnlyOnYes) {
    answerQuestion(false);
    window->ui().sbCLS->click();
    EXPECT_EQ(paneLines(), protocol);

    answerQuestion(true);
    window->ui().sbCLS->click();
    EXPECT_EQ(questions, QStringList(2, QStringLiteral("Zeitenprotokoll  löschen?")));
    EXPECT_TRUE(memo().document()->isEmpty());
    for (const QAbstractButton* button :
         {window->ui().sbCLS, window->ui().sbSave, window->ui().bWord})
        EXPECT_FALSE(button->isEnabled());
    for (const QAction* item : {window->ui().Selectall1, window->ui().CopytoClipboard1,
                                window->ui().exporttoWord1, window->ui().exportexcel1})
        EXPECT_FALSE(item->isEnabled());
}

TEST_F(FileCommands, OpenReplacesTheProtocolWithTheViewAndCaretAtItsEnd) {
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines.append(QStringLiteral("Zeile %1 ä").arg(i));
    const QString path = documents() + QStringLiteral("200.txt");
    writeBytes(path, QStringLiteral("%1\n").arg(lines.join(QLatin1Char('\n'))).toLatin1());

    chooseInFileDialog(path);
    window->ui().sbLoad->click();
    EXPECT_EQ(commands().OpenDialog1().windowTitle(), QStringLiteral("Öffnen"));
    EXPECT_EQ(paneLines(), lines);
    EXPECT_TRUE(memo().textCursor().atEnd());
    const QScrollBar& scroll = *memo().verticalScrollBar();
    EXPECT_EQ(scroll.value(), scroll.maximum());
    EXPECT_GT(scroll.maximum(), 0);

    cancelFileDialog();
    window->ui().sbLoad->click();
    EXPECT_EQ(paneLines(), lines) << "cancelled: nothing read";
}

TEST_F(FileCommands, FailedOpenIsReportedInGermanAndKeepsThePane) {
    ErrorReportRecorder errors;
    const QString path = documents() + QStringLiteral("verschwunden.txt");
    writeBytes(path, "x\r\n");
    whenModalShows<QFileDialog>([path](QFileDialog& dialog) {
        typeFileName(dialog, path);
        acceptFileDialog(dialog);
        QFile::remove(path); // gone before it is read
    });
    QTest::mouseClick(window->ui().sbLoad, Qt::LeftButton);

    EXPECT_EQ(errors.messages,
              QStringList{QDir::toNativeSeparators(path) +
                          QStringLiteral(": Datei oder Verzeichnis nicht gefunden")});
    EXPECT_EQ(paneLines(), protocol);
}

TEST_F(FileCommands, FileThatIsNoTextIsOpenedOnlyWhenConfirmed) {
    const QString path = documents() + QStringLiteral("bild.txt");
    writeBytes(path, QByteArray("GIF89a\0\0\x01", 9));

    chooseInFileDialog(path);
    answerQuestion(false);
    window->ui().sbLoad->click();
    EXPECT_EQ(questions,
              QStringList{QStringLiteral("Die Datei ist keine Textdatei. Trotzdem öffnen?")});
    EXPECT_EQ(focusOnNo, std::vector<bool>{true});
    EXPECT_EQ(paneLines(), protocol);

    chooseInFileDialog(path);
    answerQuestion(true);
    window->ui().sbLoad->click();
    EXPECT_EQ(paneLines().size(), 1);
    EXPECT_TRUE(paneLines().front().startsWith(QStringLiteral("GIF89a")));
}

TEST_F(FileCommands, FileOverFiftyMegabytesIsOpenedOnlyWhenConfirmed) {
    const QString path = documents() + QStringLiteral("gross.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(ProtocolFileCommands::largestPlainProtocol + 1)); // sparse
    file.close();

    chooseInFileDialog(path);
    answerQuestion(false);
    window->ui().sbLoad->click();
    EXPECT_EQ(questions,
              QStringList{QStringLiteral("Die Datei ist größer als 50 MB. Trotzdem öffnen?")});
    EXPECT_EQ(paneLines(), protocol);
}

TEST_F(FileCommands, APipeOrADeviceIsRefusedAtOnceAndTheWindowGoesOn) {
    const NamedPipe pipe(documents() + QStringLiteral("pipe.txt"));
    ASSERT_TRUE(pipe.created());
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), documents() + QStringLiteral("zero.txt")));
    struct RefusalCase {
        const char* name;
        const char* reason;
    };
    for (const RefusalCase c : {RefusalCase{"pipe.txt", "Ist eine benannte Pipe"},
                                RefusalCase{"zero.txt", "Ist ein Gerät"}}) {
        SCOPED_TRACE(c.name);
        ErrorReportRecorder errors;
        const QString path = documents() + QString::fromLatin1(c.name);
        whenModalShows<QFileDialog>([path](QFileDialog& dialog) {
            typeFileName(dialog, path);
            acceptFileDialog(dialog);
        });
        QTest::mouseClick(window->ui().sbLoad, Qt::LeftButton);
        EXPECT_EQ(errors.messages, QStringList{QDir::toNativeSeparators(path) +
                                               QStringLiteral(": ") + QString::fromUtf8(c.reason) +
                                               QStringLiteral(", keine gewöhnliche Datei")});
        EXPECT_EQ(paneLines(), protocol);
    }
    EXPECT_FALSE(pipe.wasOpened());
}

TEST_F(FileCommands, AFileBeyondTheLargestThatIsReadIsRefusedAfterTheQuestion) {
    const QString path = documents() + QStringLiteral("riesig.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(ProtocolFileCommands::largestOpenedProtocol + 1)); // sparse
    file.close();

    ErrorReportRecorder errors;
    chooseInFileDialog(path);
    answerQuestion(true);
    QTest::mouseClick(window->ui().sbLoad, Qt::LeftButton);
    EXPECT_EQ(questions,
              QStringList{QStringLiteral("Die Datei ist größer als 50 MB. Trotzdem öffnen?")});
    EXPECT_EQ(errors.messages, QStringList{QDir::toNativeSeparators(path) +
                                           QStringLiteral(": Die Datei ist größer als 100 MB")});
    EXPECT_EQ(paneLines(), protocol);
}

TEST_F(FileCommands, SaveOffersTheTimeStampAndReplacesAnExistingFileAtomically) {
    const QString path = documents() + QStringLiteral("2026-12-16-09-05.txt");
    writeBytes(path, "alt\r\nalt\r\nalt\r\nalt\r\nalt\r\n");
    whenModalShows<QFileDialog>([](QFileDialog& dialog) {
        EXPECT_EQ(fileNameField(dialog), QStringLiteral("2026-12-16-09-05"));
        EXPECT_EQ(dialog.nameFilters(), (QStringList{QStringLiteral("Text file (*.txt)"),
                                                     QStringLiteral("MS Word (*.doc)")}));
        acceptFileDialog(dialog); // the offered name, with the text type
    });
    window->ui().sbSave->click();

    EXPECT_EQ(readBytes(path), QByteArray("Nr. 1  Anna\r\nSTART  H\r\n\r\nNr. 2  B\xe4r\r\n"));
    EXPECT_EQ(QDir(documents()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file left behind";
    EXPECT_TRUE(fake.automation.log().isEmpty());
}

TEST_F(FileCommands, CancelledSaveWritesNothing) {
    cancelFileDialog();
    window->ui().sbSave->click();
    EXPECT_TRUE(QDir(documents()).isEmpty());
}

TEST_F(FileCommands, FailedSaveIsReportedInGermanWithTheFileName) {
    ErrorReportRecorder errors;
    const QString folder = documents() + QStringLiteral("Rennen");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/lauf.txt");
    whenModalShows<QFileDialog>([path, folder](QFileDialog& dialog) {
        typeFileName(dialog, path);
        acceptFileDialog(dialog);
        QDir(folder).removeRecursively(); // the folder goes before the file is written
    });
    QTest::mouseClick(window->ui().sbSave, Qt::LeftButton);

    EXPECT_EQ(errors.messages,
              QStringList{QDir::toNativeSeparators(path) +
                          QStringLiteral(": Datei oder Verzeichnis nicht gefunden")});
    EXPECT_EQ(paneLines(), protocol);
}

TEST_F(FileCommands, DialogsStartInDocumentsAndKeepTheirFolderAndType) {
    EXPECT_EQ(commands().OpenDialog1().directory().path(), fake.location.documentsFolder());
    EXPECT_EQ(commands().SaveDialog1().directory().path(), fake.location.documentsFolder());

    const QString folder = fake.location.folder() + QStringLiteral("Rennen");
    ASSERT_TRUE(QDir().mkpath(folder));
    chooseInFileDialog(folder + QStringLiteral("/lauf"), QStringLiteral("MS Word (*.doc)"));
    window->ui().sbSave->click();
    EXPECT_TRUE(fake.automation.log().contains(QStringLiteral("Word.Basic.FileSaveAs(\"") + folder +
                                               QStringLiteral("/lauf.doc\")")))
        << fake.automation.log().join(QLatin1Char('\n')).toStdString();

    whenModalShows<QFileDialog>([folder](QFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().path(), folder);
        EXPECT_EQ(dialog.selectedNameFilter(), QStringLiteral("MS Word (*.doc)"));
        dialog.reject();
    });
    window->ui().sbSave->click();
}

TEST_F(FileCommands, DeleteAsksWithTheFocusOnNoAndDeletesOnlyOnYes) {
    window->backup().SaveBackupProtocol();
    const QString backup = window->backup().BackupFilePath();

    cancelFileDialog();
    window->ui().bDelete->click();
    EXPECT_TRUE(questions.isEmpty()) << "cancelled dialog: no question";

    chooseInFileDialog(backup);
    answerQuestion(false);
    window->ui().bDelete->click();
    EXPECT_EQ(commands().OpenDialog1().windowTitle(),
              QStringLiteral("Löschen von Datei bestätigen"));
    EXPECT_TRUE(QFile::exists(backup));

    chooseInFileDialog(backup);
    answerQuestion(true);
    window->ui().bDelete->click();
    EXPECT_EQ(
        questions,
        QStringList(2, QStringLiteral("Möchten Sie die ausgewählte Datei wirklich löschen?")));
    EXPECT_EQ(focusOnNo, (std::vector<bool>{true, true}));
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_EQ(paneLines(), protocol) << "the pane is not touched";
}

TEST_F(FileCommands, PopupEnablesCopyOnlyWithASelectionAndCopiesAndCuts) {
    QMenu& popup = *window->ui().PopupMenuProtokol;
    popup.popup(QPoint(0, 0));
    EXPECT_FALSE(window->ui().CopytoClipboard1->isEnabled());
    popup.hide();

    window->ui().Selectall1->trigger();
    popup.popup(QPoint(0, 0));
    EXPECT_TRUE(window->ui().CopytoClipboard1->isEnabled());
    popup.hide();

    window->ui().CopytoClipboard1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              protocol.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    EXPECT_EQ(paneLines(), protocol);

    QTextCursor first(memo().document()->firstBlock());
    first.select(QTextCursor::LineUnderCursor);
    memo().setTextCursor(first);
    window->ui().mCut->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), protocol.front());
    EXPECT_EQ(paneLines().front(), QString());
}
