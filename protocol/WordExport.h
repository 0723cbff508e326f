#pragma once

#include <QString>
#include <QStringList>

class Automation;
class QAction;
class WallClock;

// Hands the protocol to the word processor through its automation server
// "Word.Basic": opens the starting document, inserts the protocol at its start and
// saves the result under a new name. Nothing is ever reported to the user.
class WordExport {
public:
    enum Mode {
        Shown = 0,      // the word processor is maximized and left open with the document
        Background = 1, // minimized, and closed at the end
    };

    // templatePath: the starting document (WordTemplatePath); exporttoWord1: the popup item that a
    // word processor which cannot be started or closed disables.
    WordExport(Automation& automation, const WallClock& wallClock, QAction& exporttoWord1,
               QString templatePath);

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
