#pragma once

#include "protocol/BackupFile.h"
#include "protocol/BackupWriter.h"
#include "protocol/ProtocolText.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

class QAbstractButton;
class QAction;
class QPlainTextEdit;

// The commands whose enabled state follows the protocol pane. The main window owns
// them; the open, delete and cut commands are never disabled and so are not listed.
struct ProtocolCommandControls {
    QAbstractButton* sbCLS;
    QAbstractButton* sbSave;
    QAction* Selectall1;
    QAction* CopytoClipboard1;
    QAction* exportexcel1;
    QAbstractButton* bExcel;
    QAction* exporttoWord1;
    QAbstractButton* bWord;
};

// The operations of the protocol pane Memo1: the timing engine adds lines through it,
// and it carries the protocol to the next start in the backup file.
//
// Whatever stands in the pane is the protocol; there is no second copy. Every line
// the program puts into the pane is ended by a line break, so the pane's text is
// "line 1\n...line n\n" and the caret rests on an empty position below the last
// line. The lines are the pieces between the breaks; text after the last break is
// one more line (the user typed it), an empty rest is none. So an empty pane has no
// line and a pane with one empty line holds "\n": the two are told apart by the pane
// itself, whatever the user does to it in between.
class ProtocolPane {
public:
    // backupFolder: where the backup file lives, with its trailing separator.
    ProtocolPane(QPlainTextEdit& memo, const ProtocolCommandControls& commands,
                 QString backupFolder);
    ~ProtocolPane();
    ProtocolPane(const ProtocolPane&) = delete;
    ProtocolPane& operator=(const ProtocolPane&) = delete;

    // Scrolls the view down by one line, then appends the text as the new last line.
    void AddProtocolLine(const QString& text);
    // Fills the pane from the backup file with the last 18 lines in view. A missing
    // file leaves the pane as it is, silently; a file that is there but cannot be read
    // (or is a link) leaves it as well and is reported through backupWriter().
    void LoadBackupProtocol();
    // Hands the pane's text to the backup writer and returns at once; the file is
    // replaced on the writer's thread. Never throws: a failure is reported through
    // backupWriter() and the protocol stays in the pane, to be written again.
    void SaveBackupProtocol();
    // At shutdown: writes the pane a last time and waits for it. Throws EFileError
    // when that last write failed.
    void FinishBackup();
    // Waits until every backup handed over so far is on disk (or has failed).
    void WaitForBackup();
    BackupWriter& backupWriter() { return *writer_; }
    // Enables the protocol commands from the pane's current state.
    void UpdateProtocolCommands();

    QString BackupFilePath() const;

    QStringList lines() const;
    // The text as it stands, cheap to take; its lines may be split on another thread.
    ProtocolText::Snapshot snapshot() const { return text_.snapshot(); }
    // Replaces the whole content; the view goes to the top.
    void setLines(const QStringList& lines);

private:
    QPlainTextEdit& Memo1;
    ProtocolCommandControls commands_;
    ProtocolText text_;
    BackupFile backup_;
    std::unique_ptr<BackupWriter> writer_;
};

// The date and time as "yyyy-mm-dd-hh-mm" (24-hour clock), the default name of a
// saved protocol and of an exported document; no folder, no extension.
QString TimeStampFileName(const QDateTime& now);
