/*
 * Keeps the operator's edits as steps on two stacks and replays them backwards. Changes arrive
 * from ProtocolText in record(), which ignores the program's own, merges runs of typing and
 * otherwise adds a step. Undo and redo share takeBack(): its edit of the document comes back
 * through record(), which files it on the opposite stack. The event filter turns the pane's undo
 * and redo keys into these calls.
 */
#include "protocol/ProtocolUndo.h"

#include "protocol/ProtocolText.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

// A typed character or a character deleted with Backspace or Delete.
bool isOneCharacter(const QString& text) {
    // A line break does not count, so it gets a step of its own and ends a run of typing.
    return text.size() == 1 && text.at(0) != QChar::ParagraphSeparator;
}

} // namespace

ProtocolUndo::ProtocolUndo(QPlainTextEdit& memo, ProtocolText& text, QObject* parent)
    : QObject(parent), memo_(memo) {
    memo_.setUndoRedoEnabled(false);
    memo_.installEventFilter(this);
    connect(&text, &ProtocolText::changed, this, &ProtocolUndo::record);
    // After a retake the stored positions can no longer be matched to the text.
    connect(&text, &ProtocolText::retaken, this, &ProtocolUndo::clear);
}

void ProtocolUndo::clear() {
    undo_.clear();
    redo_.clear();
}

bool ProtocolUndo::undo() {
    if (undo_.empty())
        return false;
    takeBack(undo_, redo_);
    return true;
}

bool ProtocolUndo::redo() {
    if (redo_.empty())
        return false;
    takeBack(redo_, undo_);
    return true;
}

void ProtocolUndo::takeBack(Steps& from, Steps& opposite) {
    const Step step = std::move(from.back());
    from.pop_back();
    QTextCursor cursor(memo_.document());
    cursor.setPosition(static_cast<int>(step.position));
    cursor.setPosition(static_cast<int>(step.position + step.added.size()),
                       QTextCursor::KeepAnchor);
    // Set just around insertText(), whose change notice reaches record() before the call returns.
    // For "abc" typed at 10, undo selects 10 to 13 and inserts nothing; the opposite stack
    // receives position 10 with "abc" as removed.
    takingBackInto_ = &opposite;
    cursor.insertText(step.removed);
    takingBackInto_ = nullptr;
    memo_.setTextCursor(cursor);
    memo_.ensureCursorVisible();
}

void ProtocolUndo::record(qsizetype position, const QString& removed, const QString& added) {
    if (programEdits_ > 0)
        return;
    emit operatorEdited(position, removed, added);
    // Typing means one character on one side and nothing on the other; typing over a selection is
    // a step of its own.
    Step step{.position = position,
              .removed = removed,
              .added = added,
              .typing = isOneCharacter(removed) != isOneCharacter(added) &&
                        (removed.isEmpty() || added.isEmpty())};
    if (takingBackInto_ != nullptr) {
        takingBackInto_->push_back(std::move(step));
        return;
    }
    // A new edit makes the undone steps unusable, as their positions belong to the text before it.
    redo_.clear();
    if (!undo_.empty() && mergeTyping(undo_.back(), step))
        return;
    undo_.push_back(std::move(step));
    if (undo_.size() > mostSteps)
        undo_.pop_front();
}

// Characters typed or deleted one after another are taken back together, as in any
// editor.
bool ProtocolUndo::mergeTyping(Step& last, const Step& next) {
    if (!last.typing || !next.typing)
        return false;
    // After "ab" typed at 5, a "c" at 7 joins because 5 + 2 = 7; elsewhere it starts a new step.
    if (last.removed.isEmpty() && next.removed.isEmpty() &&
        next.position == last.position + last.added.size()) {
        last.added += next.added;
        return true;
    }
    if (last.added.isEmpty() && next.added.isEmpty()) {
        // Deleting "c" at 6 and then "b" at 5 gives "bc" at 5, so the text is prepended.
        if (next.position + 1 == last.position) { // Backspace
            last.removed.prepend(next.removed);
            last.position = next.position;
            return true;
        }
        if (next.position == last.position) { // Delete
            last.removed += next.removed;
            return true;
        }
    }
    return false;
}

bool ProtocolUndo::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &memo_ ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool isUndo = key->matches(QKeySequence::Undo);
    const bool isRedo = key->matches(QKeySequence::Redo);
    if (!isUndo && !isRedo)
        return false;
    // Accepting the override makes Qt deliver the key as a normal KeyPress, which comes through
    // this filter again and does the work.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept(); // the pane's own keys, before any shortcut of the window
        return true;
    }
    if (isUndo)
        undo();
    else
        redo();
    // Consumed even when there was nothing to take back.
    return true;
}
