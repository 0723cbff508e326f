#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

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
    // applicationFolder: the executable's folder with its trailing separator.
    ProtocolPane(QPlainTextEdit& memo, const ProtocolCommandControls& commands,
                 QString applicationFolder);

    // Scrolls the view down by one line, then appends the text as the new last line.
    void AddProtocolLine(const QString& text);
    // Fills the pane from the backup file with the last 18 lines in view. A missing or
    // unreadable file leaves the pane as it is, without a message.
    void LoadBackupProtocol();
    // Replaces the backup file with the pane's lines; throws EFileError on failure.
    void SaveBackupProtocol() const;
    // Enables the protocol commands from the pane's current state.
    void UpdateProtocolCommands();

    QString BackupFilePath() const;

    QStringList lines() const;
    // Replaces the whole content; the view goes to the top.
    void setLines(const QStringList& lines);

private:
    QPlainTextEdit& Memo1;
    ProtocolCommandControls commands_;
    QString applicationFolder_;
};

// The date and time as "yyyy-mm-dd-hh-mm" (24-hour clock), the default name of a
// saved protocol and of an exported document; no folder, no extension.
QString TimeStampFileName(const QDateTime& now);
