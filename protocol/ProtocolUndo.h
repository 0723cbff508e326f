#pragma once

#include <QObject>
#include <QString>
#include <deque>

class ProtocolText;
class QPlainTextEdit;

// Undo and redo in the protocol pane (Ctrl+Z; Ctrl+Y or Ctrl+Shift+Z). They take back
// and bring back the operator's own edits, never a line the program wrote: a recorded
// time must reach the backup whatever keys are pressed in the pane. The document keeps
// no history of its own, so memory does not grow with the protocol; this one holds
// the operator's last edits only.
//
// The program only ever appends at the end of the text or replaces it whole (which
// forgets every step). An edit of the operator lies before any line appended after
// it, so its positions stay true however many lines follow.
class ProtocolUndo final : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t mostSteps = 1000;

    // Follows the text's changes; takes the pane's undo keys.
    ProtocolUndo(QPlainTextEdit& memo, ProtocolText& text, QObject* parent = nullptr);

    // While one lives, the pane's changes are the program's and are not recorded.
    class ProgramEdit {
    public:
        explicit ProgramEdit(ProtocolUndo& undo) : undo_(undo) { ++undo_.programEdits_; }
        ~ProgramEdit() { --undo_.programEdits_; }
        ProgramEdit(const ProgramEdit&) = delete;
        ProgramEdit& operator=(const ProgramEdit&) = delete;

    private:
        ProtocolUndo& undo_;
    };

    // Forgets every step: the pane holds another protocol now.
    void clear();
    // False when there is nothing to take back, or to bring back.
    bool undo();
    bool redo();
    std::size_t undoSteps() const { return undo_.size(); }
    std::size_t redoSteps() const { return redo_.size(); }

signals:
    // The operator changed the text at `position` (typing, pasting, cutting, undo, redo):
    // `removed` gave way to `added`.
    void operatorEdited(qsizetype position, const QString& removed, const QString& added);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Step {
        qsizetype position;
        QString removed;
        QString added;
        // One typed or deleted character, or a run of them: the next one joins it.
        bool typing = false;
    };
    using Steps = std::deque<Step>;

    void record(qsizetype position, const QString& removed, const QString& added);
    static bool mergeTyping(Step& last, const Step& next);
    // Applies the step backwards; the change it makes is recorded into `opposite`.
    void takeBack(Steps& from, Steps& opposite);

    QPlainTextEdit& memo_;
    Steps undo_;
    Steps redo_;
    int programEdits_ = 0;
    // Where the change being made by undo or redo goes; null for the operator's edits.
    Steps* takingBackInto_ = nullptr;
};
