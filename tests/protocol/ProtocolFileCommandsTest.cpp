/*
 * Drives the window's file commands (new, open, save, delete and the pane's popup menu) through
 * their buttons and dialogs, and checks the pane, the files on disk, the questions asked and the
 * errors reported. The fixture starts each test with a protocol that no file holds yet, so a
 * command that replaces it must first keep a copy beside the backup file. A click on a command
 * does not return until its modal dialog closes, so the tests lay down the dialog's answer before
 * they click.
 */
#include "protocol/ProtocolFileCommands.h"

#include "ProtocolWindow.h"
#include "protocol/ProtocolBackup.h"
#include "support/ErrorReportRecorder.h"
#include "support/FileBytes.h"
#include "support/FileStatus.h"
#include "support/NamedPipe.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileCommands : public ProtocolWindow {
protected:
    void SetUp() override {
        // The base set-up makes the window, so it has to run before the lines are added. Calling
        // SetUp() again after window.reset() gives a new window with the same lines.
        ProtocolWindow::SetUp();
        addLines(protocol);
    }

    // The commands object is found as a QObject child of the window; without it this would
    // dereference null.
    ProtocolFileCommands& commands() const { return *window->findChild<ProtocolFileCommands*>(); }
    QPlainTextEdit& memo() const { return *window->ui().Memo1; }

    // The protocols kept beside the backup file, oldest first.
    QStringList keptCopies() const {
        // The time stamp in the name runs from year to second, so the order by name follows the
        // time for copies made in different seconds.
        return QDir(backupFolder())
            .entryList({QStringLiteral("Kronalt-Sicherungsdatei-ersetzt-*")}, QDir::Files,
                       QDir::Name);
    }
    QString backupFolder() const {
        // The closing slash lets a file name be appended directly.
        return QFileInfo(window->backup().BackupFilePath()).path() + QLatin1Char('/');
    }
    // A protocol file in the documents folder, ready to be opened.
    QString protocolFile(const QString& name, const QByteArray& bytes) const {
        const QString path = documents() + name;
        // EXPECT and not ASSERT, because the function has to return a path.
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }
    void openFile(const QString& path) {
        // This only prepares the answer; the dialog itself opens on the click below.
        chooseInFileDialog(path);
        QTest::mouseClick(window->ui().sbLoad, Qt::LeftButton);
    }

    // The empty line and the umlaut are there for the file format: in protocolBytes each line,
    // even the empty one, ends in CR LF, and "ä" is the single Latin-1 byte E4.
    const QStringList protocol{QStringLiteral("Nr. 1  Anna"), QStringLiteral("START  H"), QString(),
                               QStringLiteral("Nr. 2  Bär")};
    // The protocol as its file holds it.
    const QByteArray protocolBytes = "Nr. 1  Anna\r\nSTART  H\r\n\r\nNr. 2  B\xe4r\r\n";
};

} // namespace

TEST_F(FileCommands, NewProtocolEmptiesThePaneOnlyOnYes) {
    answerQuestion(false);
    window->ui().sbCLS->click();
    EXPECT_EQ(paneLines(), protocol);

    answerQuestion(true);
    window->ui().sbCLS->click();
    // The same question comes for both clicks, so the list holds it twice.
    EXPECT_EQ(questions, QStringList(2, QStringLiteral("Zeitenprotokoll  löschen?")));
    EXPECT_TRUE(memo().document()->isEmpty());
    // With the pane empty there is nothing to clear, save or export, so these commands are off.
    for (const QAbstractButton* button :
         {window->ui().sbCLS, window->ui().sbSave, window->ui().bWord})
        EXPECT_FALSE(button->isEnabled());
    for (const QAction* item : {window->ui().Selectall1, window->ui().CopytoClipboard1,
                                window->ui().exporttoWord1, window->ui().exportexcel1})
        EXPECT_FALSE(item->isEnabled());
}

TEST_F(FileCommands, OpenReplacesTheProtocolWithTheViewAndCaretAtItsEnd) {
    QStringList lines;
    // Enough lines to overflow the pane, so that the scroll position means something.
    for (int i = 1; i <= 200; ++i)
        lines.append(QStringLiteral("Zeile %1 ä").arg(i));
    const QString path = documents() + QStringLiteral("200.txt");
    // Lines end in a bare LF here, unlike the CR LF of a saved protocol, and "ä" is one Latin-1
    // byte; opening has to cope with both.
    writeBytes(path, QStringLiteral("%1\n").arg(lines.join(QLatin1Char('\n'))).toLatin1());

    chooseInFileDialog(path);
    window->ui().sbLoad->click();
    EXPECT_EQ(commands().OpenDialog1().windowTitle(), QStringLiteral("Öffnen"));
    EXPECT_EQ(paneLines(), lines);
    EXPECT_TRUE(memo().textCursor().atEnd());
    const QScrollBar& scroll = *memo().verticalScrollBar();
    EXPECT_EQ(scroll.value(), scroll.maximum());
    // Without this the check above would also pass on a pane that cannot scroll, where value and
    // maximum are both 0.
    EXPECT_GT(scroll.maximum(), 0);

    cancelFileDialog();
    window->ui().sbLoad->click();
    EXPECT_EQ(paneLines(), lines) << "cancelled: nothing read";
}

TEST_F(FileCommands, FailedOpenIsReportedInGermanAndKeepsThePane) {
    ErrorReportRecorder errors;
    const QString path = documents() + QStringLiteral("verschwunden.txt");
    writeBytes(path, "x\r\n");
    // The name is accepted while the file still exists, so the failure comes from the reading and
    // not from the dialog.
    whenModalShows<QFileDialog>([path](QFileDialog& dialog) {
        typeFileName(dialog, path);
        acceptFileDialog(dialog);
        QFile::remove(path); // gone before it is read
    });
    QTest::mouseClick(window->ui().sbLoad, Qt::LeftButton);

    EXPECT_EQ(errors.messages,
              QStringList{QDir::toNativeSeparators(path) +
                          QStringLiteral(": Datei oder Verzeichnis nicht gefunden")});
    // A failed reading must not have emptied the pane beforehand.
    EXPECT_EQ(paneLines(), protocol);
}

TEST_F(FileCommands, FileThatIsNoTextIsOpenedOnlyWhenConfirmed) {
    const QString path = documents() + QStringLiteral("bild.txt");
    // The length is given because the data holds zero bytes: six letters and digits plus three
    // bytes make 9, where a plain C string would end after "GIF89a".
    writeBytes(path, QByteArray("GIF89a\0\0\x01", 9));

    chooseInFileDialog(path);
    answerQuestion(false);
    window->ui().sbLoad->click();
    EXPECT_EQ(questions,
              QStringList{QStringLiteral("Die Datei ist keine Textdatei. Trotzdem öffnen?")});
    // One entry per question: the No button had the focus, so a hasty Enter does not open the
    // file.
    EXPECT_EQ(focusOnNo, std::vector<bool>{true});
    EXPECT_EQ(paneLines(), protocol);

    chooseInFileDialog(path);
    answerQuestion(true);
    window->ui().sbLoad->click();
    // The data has no line break, so it makes one line. Only its readable start is compared.
    EXPECT_EQ(paneLines().size(), 1);
    EXPECT_TRUE(paneLines().front().startsWith(QStringLiteral("GIF89a")));
}

TEST_F(FileCommands, FileOverFiftyMegabytesIsOpenedOnlyWhenConfirmed) {
    const QString path = documents() + QStringLiteral("gross.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte over the limit is enough to bring up the question.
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
    // A link to a device, so the type of the link's target has to count. Reading /dev/zero never
    // reaches an end, and opening a pipe without a writer blocks, so either would freeze the
    // window if it were simply read.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), documents() + QStringLiteral("zero.txt")));
    struct RefusalCase {
        const char* name;
        const char* reason;
    };
    for (const RefusalCase c : {RefusalCase{"pipe.txt", "Ist eine benannte Pipe"},
                                RefusalCase{"zero.txt", "Ist ein Gerät"}}) {
        SCOPED_TRACE(c.name);
        // Made anew in each round, so each case sees only its own message.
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
    // The refusal has to come from the file's type alone, since even opening the pipe would be
    // noticed here.
    EXPECT_FALSE(pipe.wasOpened());
}

TEST_F(FileCommands, AFileBeyondTheLargestThatIsReadIsRefusedAfterTheQuestion) {
    const QString path = documents() + QStringLiteral("riesig.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte over the second, higher limit. The question about 50 MB still comes first, and a
    // Yes to it does not lift this limit.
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
    // The refusal after the Yes leaves the old protocol in place.
    EXPECT_EQ(paneLines(), protocol);
}

TEST_F(FileCommands, SaveOffersTheTimeStampAndReplacesAnExistingFileAtomically) {
    // The very name that the dialog offers, so accepting it unchanged means replacing this file.
    const QString path = documents() + QStringLiteral("2026-12-16-09-05.txt");
    writeBytes(path, "alt\r\nalt\r\nalt\r\nalt\r\nalt\r\n");
    whenModalShows<QFileDialog>([](QFileDialog& dialog) {
        EXPECT_EQ(fileNameField(dialog), QStringLiteral("2026-12-16-09-05"));
        EXPECT_EQ(dialog.nameFilters(), (QStringList{QStringLiteral("Textdatei (*.txt)"),
                                                     QStringLiteral("MS Word (*.doc)")}));
        acceptFileDialog(dialog); // the offered name, with the text type
    });
    window->ui().sbSave->click();

    // The offered name has no ending; the chosen text type adds ".txt", which is why the old file
    // is hit.
    EXPECT_EQ(readBytes(path), QByteArray("Nr. 1  Anna\r\nSTART  H\r\n\r\nNr. 2  B\xe4r\r\n"));
    // Hidden files are counted too, since a temporary file may have a name that starts with a
    // point.
    EXPECT_EQ(QDir(documents()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file left behind";
    // A text file is written without contacting Word.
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
    // The folder is removed only after the dialog has accepted the path, so it is the writing that
    // fails.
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
    // The name is typed without an ending and gets ".doc" from the chosen type. This type is saved
    // through Word's FileSaveAs, so the path is looked for in the automation log and not on disk.
    chooseInFileDialog(folder + QStringLiteral("/lauf"), QStringLiteral("MS Word (*.doc)"));
    window->ui().sbSave->click();
    EXPECT_TRUE(fake.automation.log().contains(QStringLiteral("Word.Basic.FileSaveAs(\"") + folder +
                                               QStringLiteral("/lauf.doc\")")))
        << fake.automation.log().join(QLatin1Char('\n')).toStdString();

    // The second dialog is only looked at: it must open in the folder and with the type of the
    // save before, then it is rejected.
    whenModalShows<QFileDialog>([folder](QFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().path(), folder);
        EXPECT_EQ(dialog.selectedNameFilter(), QStringLiteral("MS Word (*.doc)"));
        dialog.reject();
    });
    window->ui().sbSave->click();
}

TEST_F(FileCommands, DeleteAsksWithTheFocusOnNoAndDeletesOnlyOnYes) {
    // Puts a real backup file on disk for the command to delete.
    window->backup().SaveBackupProtocol();
    const QString backup = window->backup().BackupFilePath();

    cancelFileDialog();
    window->ui().bDelete->click();
    EXPECT_TRUE(questions.isEmpty()) << "cancelled dialog: no question";

    // Accepting the dialog alone deletes nothing; the question decides, first with No and then
    // with Yes.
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
    // The focus is on No each time the question comes, not just the first time.
    EXPECT_EQ(focusOnNo, (std::vector<bool>{true, true}));
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_EQ(paneLines(), protocol) << "the pane is not touched";
}

// Open and Delete share one dialog: each time it says in German what it will do.
TEST_F(FileCommands, TheOpenDialogsTypeAndButtonSayWhatItDoes) {
    struct Use {
        QAbstractButton* command;
        QString title;
        QString button;
    };
    // Open comes again after Delete to show that the title and button text of the deletion do not
    // stick to the shared dialog.
    const Use uses[] = {
        {window->ui().sbLoad, QStringLiteral("Öffnen"), QStringLiteral("&Öffnen")},
        {window->ui().bDelete, QStringLiteral("Löschen von Datei bestätigen"),
         QStringLiteral("&Löschen")},
        {window->ui().sbLoad, QStringLiteral("Öffnen"), QStringLiteral("&Öffnen")},
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(use.title.toStdString());
        // Filled by the callback while click() runs and compared after the dialog has closed, so
        // they have to live outside the callback.
        QString shownTitle, shownButton;
        QStringList shownTypes;
        whenModalShows<QFileDialog>([&](QFileDialog& dialog) {
            shownTitle = dialog.windowTitle();
            shownTypes = dialog.nameFilters();
            const auto* buttons = dialog.findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            shownButton = buttons->button(QDialogButtonBox::Open)->text();
            dialog.reject();
        });
        use.command->click();
        EXPECT_EQ(shownTitle, use.title);
        EXPECT_EQ(shownButton, use.button);
        EXPECT_EQ(shownTypes, QStringList{QStringLiteral("Textdatei (*.txt)")});
    }
}

TEST_F(FileCommands, PopupEnablesCopyOnlyWithASelectionAndCopiesAndCuts) {
    // The menu is shown afresh after each change of the selection, because the state of its Copy
    // item is checked as it stands once the menu is up.
    QMenu& popup = *window->ui().PopupMenuProtokol;
    popup.popup(QPoint(0, 0));
    EXPECT_FALSE(window->ui().CopytoClipboard1->isEnabled());
    popup.hide();

    window->ui().Selectall1->trigger();
    popup.popup(QPoint(0, 0));
    EXPECT_TRUE(window->ui().CopytoClipboard1->isEnabled());
    popup.hide();

    window->ui().CopytoClipboard1->trigger();
    // Selecting everything takes in the line break after the last line, so the clipboard ends in
    // one although the pane counts four lines.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              protocol.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    EXPECT_EQ(paneLines(), protocol);

    QTextCursor first(memo().document()->firstBlock());
    // This selects the line without its line break, so cutting it leaves an empty first line and
    // does not pull the second one up.
    first.select(QTextCursor::LineUnderCursor);
    memo().setTextCursor(first);
    window->ui().mCut->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), protocol.front());
    EXPECT_EQ(paneLines().front(), QString());
}

TEST_F(FileCommands, OpenOverAnUnsavedProtocolKeepsItBesideTheBackupAndSaysWhere) {
    // The lines from SetUp() were never saved, so opening another file would lose them if no copy
    // were kept.
    openFile(protocolFile(QStringLiteral("lauf.txt"), "Nr. 9  Carla\r\n"));

    EXPECT_EQ(paneLines(), QStringList{QStringLiteral("Nr. 9  Carla")});
    // The name carries the seconds as well, finer than the name offered for saving, which stops at
    // the minute.
    const QString kept = QStringLiteral("Kronalt-Sicherungsdatei-ersetzt-2026-12-16-09-05-03.txt");
    ASSERT_EQ(keptCopies(), QStringList{kept});
    EXPECT_EQ(readBytes(backupFolder() + kept), protocolBytes);
    EXPECT_TRUE(questions.isEmpty()) << "no question for it";
    const QLabel& told = *window->ui().LabelProtocolKept;
    EXPECT_TRUE(told.isVisible());
    // The notice gives the full path, so the user can find the copy.
    EXPECT_TRUE(told.text().contains(QDir::toNativeSeparators(backupFolder() + kept)))
        << told.text().toStdString();
    EXPECT_EQ(told.text().count(QLatin1Char('\n')), 0) << "one line";
}

TEST_F(FileCommands, NewProtocolKeepsTheOldOneOnlyWhenItIsCleared) {
    // A No changes nothing, so there is nothing to keep and no notice to show.
    answerQuestion(false);
    window->ui().sbCLS->click();
    EXPECT_TRUE(keptCopies().isEmpty());
    EXPECT_FALSE(window->ui().LabelProtocolKept->isVisible());

    answerQuestion(true);
    window->ui().sbCLS->click();
    ASSERT_EQ(keptCopies().size(), 1);
    EXPECT_EQ(readBytes(backupFolder() + keptCopies().front()), protocolBytes);
    EXPECT_TRUE(window->ui().LabelProtocolKept->isVisible());
}

TEST_F(FileCommands, AProtocolThatAFileHoldsIsNotKeptAgainUntilItChanges) {
    // Saves under the offered name; from here on a file holds what the pane shows.
    whenModalShows<QFileDialog>([](QFileDialog& dialog) { acceptFileDialog(dialog); });
    window->ui().sbSave->click();
    openFile(protocolFile(QStringLiteral("a.txt"), "A\r\n"));
    EXPECT_TRUE(keptCopies().isEmpty()) << "saved as a text file just before";

    openFile(protocolFile(QStringLiteral("b.txt"), "B\r\n"));
    EXPECT_TRUE(keptCopies().isEmpty()) << "opened and unchanged";

    // One added line makes the opened protocol differ from b.txt, so the next opening has to keep
    // it, with the old and the new line together.
    window->protocol().AddProtocolLine(QStringLiteral("START  H"));
    openFile(protocolFile(QStringLiteral("c.txt"), "C\r\n"));
    ASSERT_EQ(keptCopies().size(), 1);
    EXPECT_EQ(readBytes(backupFolder() + keptCopies().front()), "B\r\nSTART  H\r\n");

    // Within the same second: a second copy beside the first, which stays as it was.
    QTest::keyClicks(&memo(), QStringLiteral("Nachtrag"));
    // Text typed into the pane counts as a change just as an added line does, so clearing keeps a
    // second copy.
    answerQuestion(true);
    window->ui().sbCLS->click();
    // Both copies bear the same second, so the later one gets "-2". It sorts first because "-"
    // comes before "." in the character order, which makes back() the earlier copy.
    EXPECT_EQ(
        keptCopies(),
        (QStringList{QStringLiteral("Kronalt-Sicherungsdatei-ersetzt-2026-12-16-09-05-03-2.txt"),
                     QStringLiteral("Kronalt-Sicherungsdatei-ersetzt-2026-12-16-09-05-03.txt")}));
    EXPECT_EQ(readBytes(backupFolder() + keptCopies().back()), "B\r\nSTART  H\r\n");

    // The clearing above left the pane empty, so this opening adds no third copy.
    openFile(protocolFile(QStringLiteral("d.txt"), "D\r\n"));
    EXPECT_EQ(keptCopies().size(), 2) << "an empty pane has nothing to keep";
}

TEST_F(FileCommands, AProtocolThatCannotBeKeptStaysInThePane) {
    // The backup's folder cannot be made: a file stands where it should be.
    window.reset();
    // The place for the backup has to be spoilt before SetUp() makes the new window, which then
    // works under these conditions from its start.
    fake.location.folderWritable = false;
    ASSERT_TRUE(writeBytes(fake.location.userDataHome(), ""));
    SetUp();
    const QString file = protocolFile(QStringLiteral("lauf.txt"), "Nr. 9  Carla\r\n");

    const ErrorReportRecorder errors;
    // Both commands that would replace the protocol are tried, opening and clearing.
    openFile(file);
    answerQuestion(true);
    QTest::mouseClick(window->ui().sbCLS, Qt::LeftButton);

    // One message per command: the Yes to clearing does not override the failure to keep the copy.
    // ASSERT, because the loop would pass unseen over an empty list.
    ASSERT_EQ(errors.messages.size(), 2);
    for (const QString& message : errors.messages) {
        EXPECT_TRUE(
            message.startsWith(QStringLiteral("Das bisherige Protokoll ist in keiner Datei")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(fake.location.userDataHome())))
            << message.toStdString();
    }
    // Neither command may go on when the copy fails, since the pane then holds the only full
    // protocol.
    EXPECT_EQ(paneLines(), protocol);
    EXPECT_FALSE(window->ui().LabelProtocolKept->isVisible());
    window.reset(); // its shutdown cannot write the backup either, and says so
}

TEST_F(FileCommands, SaveAsRefusesAWriteProtectedFileWithTheSystemsReason) {
    const QString path = documents() + QStringLiteral("2026-12-16-09-05.txt");
    ASSERT_TRUE(writeBytes(path, "alt\r\n"));
    // Mode 444. Replacing a file by renaming another over it needs write permission on the folder
    // only, so the file's own protection has to be looked at separately.
    ASSERT_TRUE(
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    const ErrorReportRecorder errors;
    whenModalShows<QFileDialog>([](QFileDialog& dialog) { acceptFileDialog(dialog); });
    QTest::mouseClick(window->ui().sbSave, Qt::LeftButton);

    EXPECT_EQ(errors.messages,
              QStringList{QDir::toNativeSeparators(path) + QStringLiteral(": Keine Berechtigung")});
    // The old content is intact, so the refusal came before anything was replaced.
    EXPECT_EQ(readBytes(path), QByteArray("alt\r\n"));
    // Owner 0 means that the test runs as root, whom these permission bits normally do not stop,
    // so the refusal cannot be left to a failing write.
    EXPECT_EQ(fileStatus(path), QStringLiteral("444 0 0"));
    EXPECT_EQ(QDir(documents()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file left behind";
}

TEST_F(FileCommands, SaveAsOverAnotherUsersFileKeepsItsOwnerAndPermissions) {
    const QString path = documents() + QStringLiteral("2026-12-16-09-05.txt");
    ASSERT_TRUE(writeBytes(path, "alt\r\n"));
    // Giving a file away needs root. A file newly made by the program would belong to root, so the
    // expected owner can only come from the file being replaced.
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0664), 0);

    whenModalShows<QFileDialog>([](QFileDialog& dialog) { acceptFileDialog(dialog); });
    window->ui().sbSave->click();

    // The content is new while the mode, owner and group below are still the old ones; 65534 is
    // the number of nobody.
    EXPECT_EQ(readBytes(path), protocolBytes);
    EXPECT_EQ(fileStatus(path), QStringLiteral("664 65534 65534"));
}
