#include "protocol/ProtocolPane.h"

#include "platform/Errors.h"
#include "protocol/ProtocolFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString backupFileName = QStringLiteral("Kronalt-Sicherungsdatei.txt");

// After loading, the view shows this many lines at the end of the protocol.
constexpr qsizetype linesInViewAfterLoad = 18;

// The raw text of a document keeps non-breaking spaces (plain text would turn them
// into blanks); blocks are separated by paragraph separators, and a line separator
// typed with Shift+Return breaks a line as well.
bool isLineBreak(QChar c) {
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

} // namespace

ProtocolPane::ProtocolPane(QPlainTextEdit& memo, const ProtocolCommandControls& commands,
                           QString applicationFolder)
    : Memo1(memo), commands_(commands), applicationFolder_(std::move(applicationFolder)) {
    Q_ASSERT(commands_.sbCLS && commands_.sbSave && commands_.Selectall1 &&
             commands_.CopytoClipboard1 && commands_.exportexcel1 && commands_.bExcel &&
             commands_.exporttoWord1 && commands_.bWord);
}

void ProtocolPane::AddProtocolLine(const QString& text) {
    QScrollBar* const scrollBar = Memo1.verticalScrollBar();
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

    UpdateProtocolCommands();
}

void ProtocolPane::LoadBackupProtocol() {
    QStringList loaded;
    try {
        loaded = ProtocolFile::read(BackupFilePath());
    } catch (const EFileError&) {
        return; // the first start has no backup yet; nothing to tell the operator
    }
    setLines(loaded);
    if (loaded.size() > linesInViewAfterLoad)
        Memo1.verticalScrollBar()->setValue(static_cast<int>(loaded.size() - linesInViewAfterLoad));
}

void ProtocolPane::SaveBackupProtocol() const {
    ProtocolFile::write(BackupFilePath(), lines(), ProtocolFile::Links::Refuse);
}

void ProtocolPane::UpdateProtocolCommands() {
    // Not empty and holding at least one line are the same under the pane's line rule,
    // so a single empty line ("\n") enables everything that works on the text.
    const bool hasText = !Memo1.document()->isEmpty();
    const bool hasSelection = Memo1.textCursor().hasSelection();

    commands_.sbCLS->setEnabled(hasText);
    commands_.sbSave->setEnabled(hasText);
    commands_.Selectall1->setEnabled(hasText);
    commands_.CopytoClipboard1->setEnabled(hasSelection);
    commands_.exportexcel1->setEnabled(hasText);
    commands_.bExcel->setEnabled(hasText);
    commands_.exporttoWord1->setEnabled(hasText);
    commands_.bWord->setEnabled(hasText);
}

QString ProtocolPane::BackupFilePath() const {
    return applicationFolder_ + backupFileName;
}

QStringList ProtocolPane::lines() const {
    const QString text = Memo1.document()->toRawText();
    QStringList result;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isLineBreak(text.at(i))) {
            result.append(text.sliced(lineStart, i - lineStart));
            lineStart = i + 1;
        }
    }
    if (lineStart < text.size())
        result.append(text.sliced(lineStart));
    return result;
}

void ProtocolPane::setLines(const QStringList& newLines) {
    if (newLines.isEmpty()) {
        Memo1.clear();
        return;
    }
    Memo1.setPlainText(newLines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

QString TimeStampFileName(const QDateTime& now) {
    return now.toString(QStringLiteral("yyyy-MM-dd-HH-mm"))
        .replace(QLatin1Char(' '), QLatin1Char('0'));
}
