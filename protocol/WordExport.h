#pragma once

#include <QString>
#include <QStringList>

class Automation;
class QAction;
class WallClock;

// Hands the protocol to the word processor through its automation server
// "Word.Basic": opens the starting document, inserts the protocol at its start and
// saves the result under a new name. Without a starting document the export begins
// with an empty document under the starting document's heading.
class WordExport {
public:
    enum Mode {
        Shown = 0,      // the word processor is maximized and left open with the document
        Background = 1, // minimized, and closed at the end
    };

    // The page heading of the starting document that comes with the program.
    static const QString startingHeading;

    // templatePath: the starting document (WordTemplatePath); exporttoWord1: the popup item that a
    // word processor which cannot be started or closed disables.
    WordExport(Automation& automation, const WallClock& wallClock, QAction& exporttoWord1,
               QString templatePath);

    // Throws EFileError naming the target and the word processor's reason when the
    // document was not saved; the word processor is closed first in the background.
    void ExportToWord(const QStringList& lines, Mode mode, const QString& targetName);
    // The tool button and the popup item: shown, under the time-stamped name.
    void bWordClick(const QStringList& lines);

    // The protocol as the word processor receives it: every line followed by CR LF.
    static QString protocolText(const QStringList& lines);

private:
    Automation& automation_;
    const WallClock& wallClock_;
    QAction& exporttoWord1_;
    const QString WordTemplatePath;
};
