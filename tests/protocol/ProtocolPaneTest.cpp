/*
 * Runs a protocol pane, its backup on disk and the enabled state of its commands together on one
 * real text widget. Tests put bytes at the backup path and load them, or add lines and save, then
 * compare the pane's lines, the scroll position or the file's bytes. The save is finished by
 * WaitForBackup(), so the file and the writer's failure text are looked at after that call.
 * Problems with the backup are expected in that failure text, while message boxes would show up in
 * an ErrorReportRecorder.
 */
#include "protocol/ProtocolPane.h"

#include "platform/Errors.h"
#include "protocol/ProtocolBackup.h"
#include "protocol/ProtocolCommandState.h"
#include "support/ErrorReportRecorder.h"
#include "support/FileBytes.h"
#include "support/NamedPipe.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

constexpr int visibleLines = 18;

// The pane as the main window builds it, tall enough for the 18 lines that a loaded
// protocol shows at its end, with the eight commands whose state it sets.
class ProtocolPaneTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the pane is already attached when the font and scroll
    // bars are set. A font sized in pixels and no wrapping make one protocol line exactly one row,
    // which lets tests compare scroll values with line numbers. The closing update() puts the
    // buttons and actions, which Qt creates enabled, into the state for an empty pane.
    ProtocolPaneTest() {
        QFont font(QStringLiteral("Courier New"));
        font.setPixelSize(13);
        Memo1->setFont(font);
        Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
        Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Frame and document margin lie both above and below the text, hence the factor 2.
        const int margins =
            2 * (Memo1->frameWidth() + static_cast<int>(Memo1->document()->documentMargin()));
        // With a line spacing of 15, a frame of 1 and a margin of 4 this gives 18 * 15 + 10 + 2 =
        // 282 pixels. The 2 spare pixels keep the last row from being cut off by rounding.
        Memo1->resize(300, visibleLines * QFontMetrics(font).lineSpacing() + margins + 2);
        window.show();
        commands.update();
    }

    void writeBackup(const QByteArray& bytes) { writeBytes(backup.BackupFilePath(), bytes); }

    // The line numbers at the top and the bottom of the view.
    int topLine() const { return Memo1->cursorForPosition(QPoint(1, 1)).blockNumber(); }
    // Qt returns the nearest position, so when the text ends above the bottom edge this is the
    // last block. Added lines end with a break, so that block can be the empty one behind the last
    // protocol line. Callers therefore compare with "at least".
    int bottomLine() const {
        return Memo1->cursorForPosition(QPoint(1, Memo1->viewport()->height() - 1)).blockNumber();
    }

    // Two flags are enough because the text commands depend on whether the pane is empty, and
    // copying depends on a selection.
    struct CommandStates {
        bool textCommands; // New protocol, Save as, Select all, both exports
        bool copy;
    };
    // Buttons and actions need separate loops, since QAbstractButton and QAction have no common
    // base with isEnabled(). The object name in the message tells which control of a loop was
    // wrong.
    void expectCommands(CommandStates expected) const {
        for (const QAbstractButton* button : {sbCLS, sbSave, bExcel, bWord})
            EXPECT_EQ(button->isEnabled(), expected.textCommands)
                << button->objectName().toStdString();
        for (const QAction* action : {Selectall1, exportexcel1, exporttoWord1})
            EXPECT_EQ(action->isEnabled(), expected.textCommands)
                << action->objectName().toStdString();
        EXPECT_EQ(CopytoClipboard1->isEnabled(), expected.copy);
    }

    // The window becomes the parent and deletes the object, so the fixture holds plain pointers.
    template <typename T> T* control(const char* name) {
        auto* object = new T(&window);
        object->setObjectName(QLatin1String(name));
        return object;
    }

    // Declared first and so destroyed last: the folder is removed after the backup that writes
    // into it is gone.
    QTemporaryDir folder;
    // Must stand before the controls, whose initialisers pass its address as parent. In the
    // reverse order of destruction the commands, backup and pane go before the window deletes the
    // widgets they refer to.
    QWidget window;
    QPlainTextEdit* Memo1 = control<QPlainTextEdit>("Memo1");
    QToolButton* sbCLS = control<QToolButton>("sbCLS");
    QToolButton* sbSave = control<QToolButton>("sbSave");
    QAction* Selectall1 = control<QAction>("Selectall1");
    QAction* CopytoClipboard1 = control<QAction>("CopytoClipboard1");
    QAction* exportexcel1 = control<QAction>("exportexcel1");
    QToolButton* bExcel = control<QToolButton>("bExcel");
    QAction* exporttoWord1 = control<QAction>("exporttoWord1");
    QToolButton* bWord = control<QToolButton>("bWord");
    ProtocolPane pane{*Memo1};
    // The folder is handed over with its closing slash, because the file name is appended to it
    // directly.
    ProtocolBackup backup{pane, folder.path() + QLatin1Char('/')};
    ProtocolCommandState commands{pane,
                                  {.sbCLS = sbCLS,
                                   .sbSave = sbSave,
                                   .Selectall1 = Selectall1,
                                   .CopytoClipboard1 = CopytoClipboard1,
                                   .exportexcel1 = exportexcel1,
                                   .bExcel = bExcel,
                                   .exporttoWord1 = exporttoWord1,
                                   .bWord = bWord}};
};

// The last line gets its break too: a count of 2 with "\n" gives "Zeile 0\nZeile 1\n", which loads
// as two lines, not three.
QByteArray numberedLines(int count, const QByteArray& lineEnd) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "Zeile " + QByteArray::number(i) + lineEnd;
    return bytes;
}

TEST_F(ProtocolPaneTest, BackupFileLiesBesideTheExecutable) {
    EXPECT_EQ(backup.BackupFilePath(),
              folder.path() + QStringLiteral("/Kronalt-Sicherungsdatei.txt"));
}

// The literals are split after some byte escapes because a hex escape takes in every hex digit
// that follows: without the split, the "d" after \xFC would become part of the number. Each pass
// loads over the lines of the pass before, so a load that appended would fail in the second pass.
TEST_F(ProtocolPaneTest, BackupRoundTripKeepsTheLinesAndWritesCrLf) {
    // "ä", "ß", "€" and "„" as Windows-1252 bytes, an empty line, a line without its break.
    const QByteArray body[] = {"1 M\xFCller-L\xFC"
                               "denscheid",
                               "",
                               "Stra\xDF"
                               "e \x80 \x84"
                               "A\x93"};
    const QStringList lines = {QStringLiteral("1 Müller-Lüdenscheid"), QString(),
                               QStringLiteral("Straße € „A“")};
    for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
        writeBackup(body[0] + lineEnd + body[1] + lineEnd + body[2]);
        backup.LoadBackupProtocol();
        EXPECT_EQ(pane.lines(), lines) << QByteArray(lineEnd).toPercentEncoding().constData();

        // The loaded text had no break at its end and, depending on the pass, other line ends. The
        // save writes CR LF after each line, the last one included.
        backup.SaveBackupProtocol();
        backup.WaitForBackup();
        EXPECT_EQ(readBytes(backup.BackupFilePath()),
                  body[0] + "\r\n" + body[1] + "\r\n" + body[2] + "\r\n");
    }
}

TEST_F(ProtocolPaneTest, LoadShowsTheLast18LinesOrAllFromTheTop) {
    struct ViewCase {
        int lines;
        int topLine;
    };
    // The expected top line is the line count less 18, but not below 0: 100 gives 82, 19 gives 1,
    // and both 18 and 10 give 0.
    for (const ViewCase c :
         {ViewCase{100, 82}, ViewCase{10, 0}, ViewCase{18, 0}, ViewCase{19, 1}}) {
        writeBackup(numberedLines(c.lines, "\r\n"));
        backup.LoadBackupProtocol();
        EXPECT_EQ(pane.lines().size(), c.lines);
        EXPECT_EQ(topLine(), c.topLine) << c.lines << " lines";
        EXPECT_GE(bottomLine(), c.lines - 1) << c.lines << " lines";
    }
}

// A first start has no backup yet, so a missing file must raise neither a message box nor a
// failure text, unlike a file that exists but cannot be read.
TEST_F(ProtocolPaneTest, AMissingBackupLeavesThePaneEmptySilently) {
    ErrorReportRecorder recorder;
    backup.LoadBackupProtocol();
    commands.update();

    EXPECT_EQ(Memo1->toPlainText(), QString());
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_TRUE(backup.writer().failure().isEmpty());
    expectCommands({.textCommands = false, .copy = false});
}

TEST_F(ProtocolPaneTest, AnUnreadableBackupIsReportedAndKeptUnderATimeStampedName) {
    // A directory in the file's place cannot be read, like a file without read rights.
    QDir(folder.path()).mkdir(QStringLiteral("Kronalt-Sicherungsdatei.txt"));
    // The file inside makes the directory non-empty and shows at the end that the entry kept aside
    // is this very directory with its content.
    writeBytes(folder.filePath(QStringLiteral("Kronalt-Sicherungsdatei.txt/inside")), "x");
    backup.LoadBackupProtocol();
    EXPECT_EQ(Memo1->toPlainText(), QString());
    EXPECT_TRUE(backup.writer().failure().contains(QStringLiteral("kann nicht gelesen")))
        << backup.writer().failure().toStdString();

    pane.AddProtocolLine(QStringLiteral("1 Anna"));
    backup.SaveBackupProtocol();
    backup.WaitForBackup();
    EXPECT_EQ(readBytes(backup.BackupFilePath()), "1 Anna\r\n");
    // A save that succeeds clears the failure left by the load.
    EXPECT_TRUE(backup.writer().failure().isEmpty());
    const QStringList kept = QDir(folder.path()).entryList({QStringLiteral("*-unlesbar-*")});
    ASSERT_EQ(kept.size(), 1);
    // The stamp is a four-digit year and five two-digit groups, down to the seconds, such as
    // 2001-02-03-04-05-06.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral(R"(^Kronalt-Sicherungsdatei-unlesbar-\d{4}(-\d\d){5}\.txt$)"))
                    .match(kept[0])
                    .hasMatch())
        << kept[0].toStdString();
    EXPECT_EQ(readBytes(folder.filePath(kept[0] + QStringLiteral("/inside"))), "x");
}

// The backup's folder without the backup, for a look at what was kept aside.
QStringList keptAside(const QTemporaryDir& folder, const QString& word) {
    // QDir::System is needed for the named pipe, which Qt leaves out of a listing otherwise.
    // AllEntries lets a kept directory be found as well.
    return QDir(folder.path())
        .entryList({QStringLiteral("Kronalt-Sicherungsdatei-") + word + QStringLiteral("-*.txt")},
                   QDir::AllEntries | QDir::System);
}

TEST_F(ProtocolPaneTest, ABackupThatIsAPipeDoesNotHoldUpTheStartAndIsKeptAside) {
    // Opening a pipe for reading blocks until somebody opens it for writing, so a load that simply
    // opened the file would hang here. The kind of file has to be found out without opening it.
    const NamedPipe pipe(backup.BackupFilePath());
    ASSERT_TRUE(pipe.created());
    backup.LoadBackupProtocol();
    EXPECT_FALSE(pipe.wasOpened());
    EXPECT_EQ(Memo1->toPlainText(), QString());
    EXPECT_TRUE(backup.writer().failure().contains(QStringLiteral("benannte Pipe")))
        << backup.writer().failure().toStdString();

    pane.AddProtocolLine(QStringLiteral("1 Anna"));
    backup.SaveBackupProtocol();
    backup.WaitForBackup();
    EXPECT_EQ(readBytes(backup.BackupFilePath()), "1 Anna\r\n");
    const QStringList kept = keptAside(folder, QStringLiteral("unlesbar"));
    ASSERT_EQ(kept.size(), 1);
    // Asks for the file type instead of reading, since reading the pipe would block the test. It
    // shows that the pipe itself was renamed and not replaced by an ordinary file.
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folder.filePath(kept[0])).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(ProtocolPaneTest, ABackupTooLargeForThePaneIsKeptAsideAndTheOperatorTold) {
    const QByteArray line = "H  Split :     1.05,43   1.    0,00\r\n";
    struct LargeCase {
        const char* what;
        QByteArray bytes;
        const char* told;
    };
    // The line and length cases exceed their limit by one, the byte case by at most one protocol
    // line. At 37 bytes a line, about 4 MB also means more than 60,000 lines, yet the text is
    // expected to give the size, so the size has to be judged first.
    const LargeCase cases[] = {
        {"bytes", line.repeated(BackupFile::largestBytes / line.size() + 1), "(4,0 MB;"},
        {"lines", QByteArray(BackupFile::mostLines + 1, '\n'), "60.001 Zeilen"},
        {"line length", QByteArray(BackupFile::longestLine + 1, 'x'), "10.001 Zeichen"},
    };
    for (const LargeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each pass with an empty folder, otherwise the file kept aside by the pass before
        // would be counted too.
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        writeBackup(c.bytes);
        // Removes the line added in the pass before, so that the check for an empty pane concerns
        // this load. Nothing of an oversized backup may appear, not even its beginning.
        Memo1->clear();
        backup.LoadBackupProtocol();
        EXPECT_TRUE(pane.isEmpty());
        const QString told = backup.writer().failure();
        EXPECT_TRUE(told.contains(QStringLiteral("zu groß"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.told))) << told.toStdString();

        pane.AddProtocolLine(QStringLiteral("1 Anna"));
        backup.SaveBackupProtocol();
        backup.WaitForBackup();
        EXPECT_EQ(readBytes(backup.BackupFilePath()), "1 Anna\r\n");
        const QStringList kept = keptAside(folder, QStringLiteral("zu-gross"));
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(readBytes(folder.filePath(kept[0])), c.bytes);
        EXPECT_TRUE(backup.writer().failure().isEmpty());
    }
}

TEST_F(ProtocolPaneTest, ABackupAtThePanesLimitsLoadsWhole) {
    // As many of the longest lines as fit beside the most lines, empty lines up to the
    // most lines, and one line that fills the largest size.
    const qsizetype longLines =
        (BackupFile::largestBytes - BackupFile::mostLines) / (BackupFile::longestLine + 1);
    // A long line takes longestLine + 2 bytes with its CR LF but stands in for an empty line of
    // one byte, which is why the division above uses longestLine + 1.
    QByteArray bytes = (QByteArray(BackupFile::longestLine, 'x') + "\r\n").repeated(longLines);
    // Leaves room for one more line: with 400 long lines and a limit of 60,000 this adds 59,599
    // empty ones, and the line of "y" is the last.
    bytes += QByteArray(BackupFile::mostLines - longLines - 1, '\n');
    // Takes up the remainder of the division, so it stays shorter than longestLine and reaches the
    // size limit without breaking the length limit.
    bytes += QByteArray(BackupFile::largestBytes - bytes.size() - 2, 'y') + "\r\n";
    // Guards the arithmetic above: if the limits change so that the parts no longer add up, the
    // test stops here instead of testing a smaller file.
    ASSERT_EQ(bytes.size(), BackupFile::largestBytes);
    writeBackup(bytes);
    backup.LoadBackupProtocol();
    EXPECT_EQ(pane.lines().size(), BackupFile::mostLines);
    EXPECT_TRUE(backup.writer().failure().isEmpty()) << backup.writer().failure().toStdString();
}

TEST_F(ProtocolPaneTest, ABackupThatIsALinkIsNeitherReadNorWrittenThrough) {
    const QString target = folder.filePath(QStringLiteral("passwd"));
    const QByteArray targetBytes = "root:x:0:0:root:/root:/bin/bash\n";
    writeBytes(target, targetBytes);
    ASSERT_TRUE(QFile::link(target, backup.BackupFilePath()));

    backup.LoadBackupProtocol();
    EXPECT_EQ(Memo1->toPlainText(), QString());
    EXPECT_TRUE(backup.writer().failure().contains(QStringLiteral("symbolischer Link")));

    // Unlike a pipe or an oversized file, a link is not moved aside: the save is refused, the link
    // stays in place and the failure remains set. The added line is still in the pane, so nothing
    // is lost there.
    pane.AddProtocolLine(QStringLiteral("1 Anna"));
    backup.SaveBackupProtocol();
    backup.WaitForBackup();
    EXPECT_EQ(readBytes(target), targetBytes);
    EXPECT_TRUE(QFileInfo(backup.BackupFilePath()).isSymLink());
    EXPECT_TRUE(backup.writer().failure().contains(QStringLiteral("symbolischer Link")));
    EXPECT_EQ(pane.lines(), QStringList{QStringLiteral("1 Anna")});
}

TEST_F(ProtocolPaneTest, AddedLinesFollowEachOtherWithoutALeadingEmptyLine) {
    pane.AddProtocolLine(QStringLiteral("1 Anna"));
    pane.AddProtocolLine(QStringLiteral("H Start 9.05,03"));
    // An empty line counts as a line of its own, which is why the file below ends with two breaks
    // in a row.
    pane.AddProtocolLine(QString());
    EXPECT_EQ(pane.lines(), QStringList({QStringLiteral("1 Anna"),
                                         QStringLiteral("H Start 9.05,03"), QString()}));

    backup.SaveBackupProtocol();
    backup.WaitForBackup();
    EXPECT_EQ(readBytes(backup.BackupFilePath()), "1 Anna\r\nH Start 9.05,03\r\n\r\n");
}

TEST_F(ProtocolPaneTest, ALineTypedAfterTheLastBreakStaysWhole) {
    pane.AddProtocolLine(QStringLiteral("1 Anna"));
    Memo1->moveCursor(QTextCursor::End);
    // The caret stands in the empty block after "1 Anna", and the typed word gets no break. The
    // next added line has to end it first, or the two would join as "Notiz2 Bert".
    QTest::keyClicks(Memo1, QStringLiteral("Notiz"));
    pane.AddProtocolLine(QStringLiteral("2 Bert"));
    EXPECT_EQ(pane.lines(), QStringList({QStringLiteral("1 Anna"), QStringLiteral("Notiz"),
                                         QStringLiteral("2 Bert")}));
}

TEST_F(ProtocolPaneTest, AddScrollsDownOneLineAndKeepsANewLineAtTheBottomInView) {
    writeBackup(numberedLines(100, "\r\n"));
    backup.LoadBackupProtocol();
    Memo1->verticalScrollBar()->setValue(40);
    pane.AddProtocolLine(QStringLiteral("neu"));
    EXPECT_EQ(topLine(), 41);

    QScrollBar* const scrollBar = Memo1->verticalScrollBar();
    for (int i = 0; i < 3; ++i) {
        // The maximum grows with the text, so the view is put back at the end before each line.
        scrollBar->setValue(scrollBar->maximum());
        pane.AddProtocolLine(QStringLiteral("neu %1").arg(i));
        EXPECT_GE(bottomLine(), pane.lines().size() - 1) << "after line " << i;
    }
}

TEST_F(ProtocolPaneTest, AViewAtTheEndFollowsEveryLineAfterAClickIntoThePane) {
    writeBackup(numberedLines(30, "\r\n"));
    backup.LoadBackupProtocol();
    QScrollBar* const scrollBar = Memo1->verticalScrollBar();
    scrollBar->setValue(scrollBar->maximum());
    // The operator clicks into a line in view, say to read it: the caret stays there.
    QApplication::setActiveWindow(&window);
    // The click only moves the caret if it lands in the text, and the focus matters because a
    // focused editor tends to keep its caret in view. Without focus the loop below would prove
    // little, hence the assertion.
    QTest::mouseClick(Memo1->viewport(), Qt::LeftButton, {}, QPoint(20, 30));
    ASSERT_TRUE(Memo1->hasFocus());
    const int caretLine = Memo1->textCursor().blockNumber();
    // 25 lines are more than the 18 in view, so the caret's line is scrolled out at the top. A
    // pane that scrolled to its caret would stop following.
    for (int i = 0; i < 25; ++i) {
        pane.AddProtocolLine(QStringLiteral("neu %1").arg(i));
        ASSERT_GE(bottomLine(), pane.lines().size() - 1) << "after line " << i;
    }
    EXPECT_EQ(Memo1->textCursor().blockNumber(), caretLine) << "the caret stays where it was put";

    // Scrolled away from the end, the view moves on by one line only.
    scrollBar->setValue(5);
    pane.AddProtocolLine(QStringLiteral("noch eine"));
    EXPECT_EQ(scrollBar->value(), 6);
}

TEST_F(ProtocolPaneTest, AddLeavesTheUsersSelectionAlone) {
    pane.AddProtocolLine(QStringLiteral("1 Anna"));
    Memo1->moveCursor(QTextCursor::Start);
    // The selection ends exactly where the first line does, close to where new text goes in.
    // Writing through the widget's own cursor would drop or replace it.
    Memo1->moveCursor(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    pane.AddProtocolLine(QStringLiteral("2 Bert"));
    EXPECT_EQ(Memo1->textCursor().selectedText(), QStringLiteral("1 Anna"));
}

TEST_F(ProtocolPaneTest, CommandStatesFollowThePane) {
    expectCommands({.textCommands = false, .copy = false});

    // A single empty line counts as not empty.
    pane.AddProtocolLine(QString());
    // There is no update() between adding and checking: the pane's change from empty to filled
    // must reach the commands by itself.
    expectCommands({.textCommands = true, .copy = false});
    backup.SaveBackupProtocol();
    backup.WaitForBackup();
    EXPECT_EQ(readBytes(backup.BackupFilePath()), "\r\n");

    pane.AddProtocolLine(QStringLiteral("1 Anna"));
    Memo1->setFocus();
    Memo1->moveCursor(QTextCursor::End);
    // The caret starts in the empty block behind the last break, so Shift+Up selects "1 Anna" with
    // its break.
    QTest::keyClick(Memo1, Qt::Key_Up, Qt::ShiftModifier);
    // Selecting alone changes no command; the next refresh (as when the popup opens) does.
    expectCommands({.textCommands = true, .copy = false});
    commands.update();
    expectCommands({.textCommands = true, .copy = true});

    // End without Shift moves the caret and drops the selection, which turns copying off again at
    // the next update.
    QTest::keyClick(Memo1, Qt::Key_End);
    commands.update();
    expectCommands({.textCommands = true, .copy = false});

    Memo1->clear();
    commands.update();
    expectCommands({.textCommands = false, .copy = false});
}

TEST_F(ProtocolPaneTest, AFailedSaveIsShownWithoutABoxAndWrittenAgainAtTheNextChance) {
    // The backup's folder cannot be made: a file stands where it should be.
    const QString blocked = folder.filePath(QStringLiteral("blocked"));
    writeBytes(blocked, "");
    // A second backup on the same pane, whose folder path runs through an ordinary file and so
    // cannot be created.
    ProtocolBackup homeless{pane, blocked + QStringLiteral("/")};
    pane.AddProtocolLine(QStringLiteral("1 Anna"));
    const QString before = Memo1->toPlainText();

    ErrorReportRecorder recorder;
    homeless.SaveBackupProtocol();
    homeless.WaitForBackup();
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_TRUE(homeless.writer().failure().contains(QDir::toNativeSeparators(blocked)))
        << homeless.writer().failure().toStdString();
    EXPECT_EQ(Memo1->toPlainText(), before);

    // With the file gone, the next save can create the folder. It writes the pane's whole text, so
    // the line from the failed save is in the file as well.
    QFile::remove(blocked);
    pane.AddProtocolLine(QStringLiteral("H Start"));
    homeless.SaveBackupProtocol();
    homeless.WaitForBackup();
    EXPECT_TRUE(homeless.writer().failure().isEmpty());
    EXPECT_EQ(readBytes(homeless.BackupFilePath()), "1 Anna\r\nH Start\r\n");
}

TEST_F(ProtocolPaneTest, LinesFollowEveryKindOfEdit) {
    // The backup is taken from a copy that follows the document's changes.
    pane.setLines({QStringLiteral("1 Anna"), QStringLiteral("H Start")});
    pane.AddProtocolLine(QStringLiteral("H Stopp"));
    QTextCursor cursor(Memo1->document());
    // Position 2 lies behind "1 ", so the insertion turns "1 Anna" into "1 x" and "yAnna".
    // Removing the first character then leaves " x".
    cursor.setPosition(2);
    cursor.insertText(QStringLiteral("x\ny"));
    cursor.setPosition(0);
    cursor.setPosition(1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // A selection over the whole text must not influence what lines() returns.
    Memo1->selectAll();
    EXPECT_EQ(pane.lines(), QStringList({QStringLiteral(" x"), QStringLiteral("yAnna"),
                                         QStringLiteral("H Start"), QStringLiteral("H Stopp")}));
    Memo1->clear();
    // A cleared pane yields an empty list, although a Qt document still has one empty block then.
    EXPECT_EQ(pane.lines(), QStringList());
    QStringList many;
    for (int i = 0; i < 5000; ++i)
        many.append(QStringLiteral("Zeile %1").arg(i));
    pane.setLines(many);
    pane.AddProtocolLine(QStringLiteral("neu"));
    many.append(QStringLiteral("neu"));
    EXPECT_EQ(pane.lines(), many);
}

// Sends real key events to the widget, so undo takes the operator's path. Other keys are passed
// for redo.
void pressUndo(QWidget* pane, Qt::Key key = Qt::Key_Z,
               Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QTest::keyClick(pane, key, modifiers);
}

TEST_F(ProtocolPaneTest, UndoTakesBackTheOperatorsEditsButNeverALineTheProgramWrote) {
    pane.AddProtocolLine(QStringLiteral("1 Anna"));
    pane.AddProtocolLine(QStringLiteral("H Start"));
    Memo1->setFocus();
    Memo1->moveCursor(QTextCursor::Start);
    QTest::keyClicks(Memo1, QStringLiteral("Nr. "));
    pane.AddProtocolLine(QStringLiteral("H Split")); // the program goes on below the edit
    const QStringList written{QStringLiteral("1 Anna"), QStringLiteral("H Start"),
                              QStringLiteral("H Split")};
    QStringList edited = written;
    edited[0].prepend(QStringLiteral("Nr. "));
    ASSERT_EQ(pane.lines(), edited);

    pressUndo(Memo1);
    EXPECT_EQ(pane.lines(), written) << "the typed word goes back as one";
    // As many presses as the program wrote lines: if those lines were in the history, all of them
    // would be gone by now.
    for (int i = 0; i < 3; ++i)
        pressUndo(Memo1);
    EXPECT_EQ(pane.lines(), written) << "no line of the program goes back";

    // Both redo keys are covered, Ctrl+Shift+Z here and Ctrl+Y after another undo.
    pressUndo(Memo1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pane.lines(), edited);
    pressUndo(Memo1);
    pressUndo(Memo1, Qt::Key_Y);
    EXPECT_EQ(pane.lines(), edited);
    // The copy that the backup is taken from has to follow undo and redo as it follows typing.
    backup.SaveBackupProtocol();
    backup.WaitForBackup();
    EXPECT_EQ(readBytes(backup.BackupFilePath()), "Nr. 1 Anna\r\nH Start\r\nH Split\r\n");
}

TEST_F(ProtocolPaneTest, TextTheOperatorDeletedComesBackBeforeTheLinesWrittenSince) {
    pane.AddProtocolLine(QStringLiteral("1 Anna"));
    pane.AddProtocolLine(QStringLiteral("H Start"));
    Memo1->setFocus();
    Memo1->selectAll();
    QTest::keyClick(Memo1, Qt::Key_Delete);
    ASSERT_TRUE(pane.isEmpty());
    pane.AddProtocolLine(QStringLiteral("H Split"));

    // The deleted text stood at the start, where "H Split" now begins. Undo puts it in front
    // without touching the newer line, and redo must remove just those two lines again.
    pressUndo(Memo1);
    EXPECT_EQ(pane.lines(), QStringList({QStringLiteral("1 Anna"), QStringLiteral("H Start"),
                                         QStringLiteral("H Split")}));
    pressUndo(Memo1, Qt::Key_Y);
    EXPECT_EQ(pane.lines(), QStringList{QStringLiteral("H Split")});
}

TEST_F(ProtocolPaneTest, TheUndoHistoryDoesNotGrowWithTheProtocol) {
    for (int i = 0; i < 2000; ++i)
        pane.AddProtocolLine(QStringLiteral("H  Split :     1.05,43   %1.    0,00").arg(i));
    // The document's own undo stack stays empty because the pane keeps the operator's steps in
    // undo(), and lines from the program enter neither.
    EXPECT_EQ(Memo1->document()->availableUndoSteps(), 0);
    EXPECT_EQ(pane.undo().undoSteps(), 0u);

    // The operator's own steps are kept up to a bound, and go with the protocol.
    QTextCursor cursor(Memo1->document());
    for (std::size_t i = 0; i < ProtocolUndo::mostSteps + 10; ++i) {
        // Jumps between positions 0 and 240 in steps of 40, so that successive insertions are not
        // adjacent and cannot merge into one step like a typed word.
        cursor.setPosition(static_cast<int>(i % 7) * 40);
        cursor.insertText(QStringLiteral("x"));
    }
    EXPECT_EQ(pane.undo().undoSteps(), ProtocolUndo::mostSteps);
    EXPECT_EQ(Memo1->document()->availableUndoSteps(), 0);
    pane.setLines({QStringLiteral("neu")});
    EXPECT_EQ(pane.undo().undoSteps(), 0u);
    pressUndo(Memo1);
    EXPECT_EQ(pane.lines(), QStringList{QStringLiteral("neu")});
}

} // namespace
