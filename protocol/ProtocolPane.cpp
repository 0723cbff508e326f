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

// After loading, the view shows this many lines at the end of the protocol.
constexpr qsizetype linesInViewAfterLoad = 18;

} // namespace

ProtocolPane::ProtocolPane(QPlainTextEdit& memo, const ProtocolCommandControls& commands,
                           QString backupFolder)
    : Memo1(memo), commands_(commands), text_(*memo.document()), backup_(std::move(backupFolder)),
      writer_(std::make_unique<BackupWriter>([this](const ProtocolText::Snapshot& snapshot) {
          // Encoding and splitting happen here, on the writer's thread.
          backup_.write(ProtocolFile::encode(ProtocolText::linesOf(snapshot)),
                        QDateTime::currentDateTime());
      })) {
    Q_ASSERT(commands_.sbCLS && commands_.sbSave && commands_.Selectall1 &&
             commands_.CopytoClipboard1 && commands_.exportexcel1 && commands_.bExcel &&
             commands_.exporttoWord1 && commands_.bWord);
}

ProtocolPane::~ProtocolPane() {
    // The writer's thread uses backup_, so it ends first.
    writer_->finish();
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
    const BackupFile::Loaded loaded = backup_.load();
    if (!loaded.problem.isEmpty()) {
        writer_->reportProblem(loaded.problem);
        return;
    }
    if (loaded.lines.isEmpty())
        return; // the first start has no backup yet; nothing to tell the operator
    setLines(loaded.lines);
    if (loaded.lines.size() > linesInViewAfterLoad)
        Memo1.verticalScrollBar()->setValue(
            static_cast<int>(loaded.lines.size() - linesInViewAfterLoad));
}

void ProtocolPane::SaveBackupProtocol() {
    writer_->submit(text_.snapshot());
}

void ProtocolPane::FinishBackup() {
    SaveBackupProtocol();
    const QString failure = writer_->finish();
    if (!failure.isEmpty())
        throw EFileError(failure.toLocal8Bit().toStdString());
}

void ProtocolPane::WaitForBackup() {
    writer_->waitUntilIdle();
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
    return backup_.path();
}

QStringList ProtocolPane::lines() const {
    return ProtocolText::linesOf(text_.snapshot());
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
