#pragma once

#include "protocol/ProtocolText.h"
#include "protocol/ProtocolUndo.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QPlainTextEdit;

// The protocol pane Memo1: the timing adds its lines here, and whatever stands in the
// pane is the protocol; there is no second copy. Every line the program puts into the
// pane is ended by a line break, so the pane's text is "line 1\n...line n\n" and the
// caret rests on an empty position below the last line. The lines are the pieces
// between the breaks; text after the last break is one more line (the user typed it),
// an empty rest is none. So an empty pane has no line and a pane with one empty line
// holds "\n": the two are told apart by the pane itself, whatever the user does to it
// in between. The operator's undo never takes back what the program wrote (see
// ProtocolUndo).
class ProtocolPane final : public QObject {
    Q_OBJECT
public:
    explicit ProtocolPane(QPlainTextEdit& memo, QObject* parent = nullptr);

    // Scrolls the view down by one line, then appends the text as the new last line.
    void AddProtocolLine(const QString& text);

    QStringList lines() const;
    // The text as it stands, cheap to take; its lines may be split on another thread.
    ProtocolSnapshot snapshot() const { return text_.snapshot(); }
    // Replaces the whole content; the view goes to the top, the undo steps are gone.
    void setLines(const QStringList& lines);
    // Replaces the whole content with the last `linesInView` lines in view.
    void setLinesShowingEnd(const QStringList& lines, int linesInView);

    bool isEmpty() const;
    bool hasSelection() const;

    ProtocolUndo& undo() { return undo_; }
    // Whether the pane holds text that no file the operator saved or opened holds:
    // it changed since markSaved(). The backup file does not count, as its next write
    // replaces it.
    bool holdsUnsavedText() const { return !isEmpty() && changedSinceSaved_; }
    // The pane's text is now that of a file: saved to it, or just opened from it.
    void markSaved() { changedSinceSaved_ = false; }

signals:
    // The program appended a line.
    void lineAdded();
    // The text changed, by the program or the operator; told once per change of the
    // document, so a reader that takes the text waits for the burst to end.
    void textChanged();
    // The operator changed the text: the whole lines the change touched, as they were
    // and as they are now.
    void operatorEdited(const QStringList& linesBefore, const QStringList& linesAfter);

private:
    void tellOperatorEdit(qsizetype position, const QString& removed, const QString& added);

    QPlainTextEdit& Memo1;
    ProtocolText text_;
    ProtocolUndo undo_;
    bool changedSinceSaved_ = true;
};
