#include "protocol/ProtocolPane.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

ProtocolPane::ProtocolPane(QPlainTextEdit& memo, QObject* parent)
    : QObject(parent), Memo1(memo), text_(*memo.document()), undo_(memo, text_) {
    const auto textChangedHere = [this] {
        changedSinceSaved_ = true;
        emit textChanged();
    };
    connect(&text_, &ProtocolText::changed, this, textChangedHere);
    connect(&text_, &ProtocolText::retaken, this, textChangedHere);
    connect(&undo_, &ProtocolUndo::operatorEdited, this, &ProtocolPane::tellOperatorEdit);
}

// The change is in the document already: the lines it touched are its text with the
// rest of its first and last line around it.
void ProtocolPane::tellOperatorEdit(qsizetype position, const QString& removed,
                                    const QString& added) {
    const QTextDocument& document = *Memo1.document();
    const QTextBlock first = document.findBlock(static_cast<int>(position));
    const QTextBlock last = document.findBlock(static_cast<int>(position + added.size()));
    const QString head = first.text().left(position - first.position());
    const QString tail = last.text().mid(position + added.size() - last.position());
    const auto linesOf = [](QString text) {
        return text.replace(QChar::ParagraphSeparator, u'\n').split(u'\n');
    };
    emit operatorEdited(linesOf(head + removed + tail), linesOf(head + added + tail));
}

void ProtocolPane::AddProtocolLine(const QString& text) {
    const ProtocolUndo::ProgramEdit programEdit(undo_);
    QScrollBar* const scrollBar = Memo1.verticalScrollBar();
    // A view at the end follows the protocol wherever the operator's caret is; one that
    // was scrolled back moves on by one line.
    const bool viewAtEnd = scrollBar->value() >= scrollBar->maximum();
    scrollBar->setValue(scrollBar->value() + 1);

    // A cursor of its own leaves the user's caret and selection alone, and inserting at
    // the end costs the same however long the protocol is.
    QTextCursor cursor(Memo1.document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    if (!cursor.block().text().isEmpty())
        cursor.insertBlock(); // the user typed after the last break: keep that line whole
    cursor.insertText(text);
    cursor.insertBlock();
    cursor.endEditBlock();
    if (viewAtEnd)
        scrollBar->setValue(scrollBar->maximum());

    emit lineAdded();
}

QStringList ProtocolPane::lines() const {
    return LinesOfSnapshot(text_.snapshot());
}

void ProtocolPane::setLines(const QStringList& newLines) {
    const ProtocolUndo::ProgramEdit programEdit(undo_);
    undo_.clear();
    if (newLines.isEmpty())
        Memo1.clear();
    else
        Memo1.setPlainText(newLines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void ProtocolPane::setLinesShowingEnd(const QStringList& newLines, int linesInView) {
    setLines(newLines);
    if (newLines.size() > linesInView)
        Memo1.verticalScrollBar()->setValue(static_cast<int>(newLines.size() - linesInView));
}

bool ProtocolPane::isEmpty() const {
    return Memo1.document()->isEmpty();
}

bool ProtocolPane::hasSelection() const {
    return Memo1.textCursor().hasSelection();
}
