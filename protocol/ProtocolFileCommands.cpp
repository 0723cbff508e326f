/*
 * Answers four buttons by moving whole protocols between the pane and files, or by deleting a
 * file. Opening and deleting get their path from one shared dialog; opening then reads the file,
 * puts unsaved text aside and replaces the pane's lines. Steps that can be declined or throw come
 * before the pane is touched, so a refusal or an exception leaves its text unchanged. Whether old
 * text needs keeping depends on the pane's saved mark, which is set after a text save or an open.
 */
#include "protocol/ProtocolFileCommands.h"

#include "platform/Errors.h"
#include "platform/WallClock.h"
#include "protocol/ProtocolBackup.h"
#include "protocol/ProtocolCommandState.h"
#include "protocol/ProtocolPane.h"
#include "protocol/WordExport.h"
#include "protocol/format/ProtocolFile.h"
#include "protocol/format/TimeStampFileName.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <utility>

namespace {

const QString textFileType = QStringLiteral("Textdatei (*.txt)");
const QString wordFileType = QStringLiteral("MS Word (*.doc)");

// Qt's own dialog: the same on every desktop, and it keeps its state between uses.
QFileDialog* makeFileDialog(QWidget& window, const QString& documentsFolder) {
    auto* dialog = new QFileDialog(&window);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setDirectory(documentsFolder);
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    return dialog;
}

// One NUL in one line is enough; an empty list gives false.
bool holdsNulCharacters(const QStringList& lines) {
    for (const QString& line : lines)
        if (line.contains(QChar(0)))
            return true;
    return false;
}

} // namespace

ProtocolFileCommands::ProtocolFileCommands(QWidget& window, const ProtocolFileControls& controls,
                                           ProtocolPane& protocol, const ProtocolBackup& backup,
                                           ProtocolCommandState& commandState, WordExport& word,
                                           const WallClock& wallClock,
                                           const QString& documentsFolder, AskYesNo ask)
    : QObject(&window), controls_(controls), protocol_(protocol), backup_(backup),
      commandState_(commandState), word_(word), wallClock_(wallClock), ask_(std::move(ask)),
      window_(window), documentsFolder_(documentsFolder) {
    wire();
}

// Made at their first use: a file dialog is a whole tree of widgets with a file system
// model and its own thread, which the start of the program need not wait for.
QFileDialog& ProtocolFileCommands::OpenDialog1() {
    if (OpenDialog1_ == nullptr) {
        OpenDialog1_ = makeFileDialog(window_, documentsFolder_);
        OpenDialog1_->setAcceptMode(QFileDialog::AcceptOpen);
        OpenDialog1_->setFileMode(QFileDialog::ExistingFile);
        OpenDialog1_->setNameFilter(textFileType);
    }
    return *OpenDialog1_;
}

QFileDialog& ProtocolFileCommands::SaveDialog1() {
    if (SaveDialog1_ == nullptr) {
        SaveDialog1_ = makeFileDialog(window_, documentsFolder_);
        SaveDialog1_->setAcceptMode(QFileDialog::AcceptSave);
        SaveDialog1_->setFileMode(QFileDialog::AnyFile);
        SaveDialog1_->setNameFilters({textFileType, wordFileType});
        // Saving over an existing protocol is what the user chose the name for.
        SaveDialog1_->setOption(QFileDialog::DontConfirmOverwrite);
        // The default suffix completes a name typed without one, so it has to follow the chosen
        // type: "run" becomes "run.txt" for text and "run.doc" for Word. The "txt" from
        // makeFileDialog() matches the first filter, so both agree before the first switch.
        connect(SaveDialog1_, &QFileDialog::filterSelected, this, [this](const QString& type) {
            SaveDialog1_->setDefaultSuffix(type == wordFileType ? QStringLiteral("doc")
                                                                : QStringLiteral("txt"));
        });
    }
    return *SaveDialog1_;
}

void ProtocolFileCommands::wire() {
    connect(controls_.sbCLS, &QAbstractButton::clicked, this, &ProtocolFileCommands::sbCLSClick);
    connect(controls_.sbLoad, &QAbstractButton::clicked, this, &ProtocolFileCommands::sbLoadClick);
    connect(controls_.sbSave, &QAbstractButton::clicked, this, &ProtocolFileCommands::sbSaveClick);
    connect(controls_.bDelete, &QAbstractButton::clicked, this,
            &ProtocolFileCommands::bDeleteClick);
}

void ProtocolFileCommands::sbCLSClick() {
    if (!ask_(QStringLiteral("Zeitenprotokoll  löschen?"), QuestionFocus::Unchanged))
        return;
    // Has to come before setLines(): it throws when the text cannot be kept, and the exception
    // then skips the clearing.
    keepUnsavedProtocol();
    protocol_.setLines({});
    commandState_.update();
}

void ProtocolFileCommands::sbLoadClick() {
    const std::optional<QString> path =
        chooseFileToOpen(QStringLiteral("Öffnen"), QStringLiteral("&Öffnen"));
    if (!path)
        return;
    // Reading comes before putting the old text aside, so a failed read or a declined question
    // creates no needless copy.
    const std::optional<QStringList> lines = readProtocol(*path);
    if (!lines)
        return;
    keepUnsavedProtocol();
    protocol_.setLines(*lines);
    // Has to follow setLines(), whose document changes set the pane's changed flag again; the
    // other way round, a freshly opened file would count as unsaved.
    protocol_.markSaved();
    commandState_.update();
    showEndOfProtocol();
}

void ProtocolFileCommands::sbSaveClick() {
    QFileDialog& dialog = SaveDialog1();
    // Proposes a new name from the current time at each save, in place of the one used before.
    dialog.selectFile(TimeStampFileName(wallClock_.now()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString path = dialog.selectedFiles().value(0);
    // The next save starts in the same folder, also when a full path was typed.
    dialog.setDirectory(QFileInfo(path).absolutePath());
    // The selected type decides the format, not the typed suffix: "run.txt" with the Word type
    // selected still goes to the export.
    if (dialog.selectedNameFilter() == wordFileType) {
        // The export does not mark the text as saved, so a later New or Open still puts it aside.
        word_.ExportToWord(protocol_.lines(), WordExport::Background, path);
    } else {
        ProtocolFile::write(path, protocol_.lines());
        // Reached only when write() has not thrown, so a failed save leaves the text counted as
        // unsaved.
        protocol_.markSaved();
    }
    commandState_.update();
}

void ProtocolFileCommands::bDeleteClick() {
    const std::optional<QString> path = chooseFileToOpen(
        QStringLiteral("Löschen von Datei bestätigen"), QStringLiteral("&Löschen"));
    if (!path)
        return;
    // Accepting the file dialog is not yet consent. A refusal here leaves the file alone, though
    // its path stays remembered for the next use of the dialog.
    if (!ask_(QStringLiteral("Möchten Sie die ausgewählte Datei wirklich löschen?"),
              QuestionFocus::No))
        return;
    // A file that cannot be deleted stays where it is, without a message.
    QFile::remove(*path);
}

std::optional<QString> ProtocolFileCommands::chooseFileToOpen(const QString& title,
                                                              const QString& acceptText) {
    QFileDialog& dialog = OpenDialog1();
    dialog.setWindowTitle(title);
    // Delete shares the dialog with Open; its button says what it is going to do.
    dialog.setLabelText(QFileDialog::Accept, acceptText);
    if (!lastOpenedFile_.isEmpty())
        dialog.selectFile(lastOpenedFile_);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Stored only on acceptance, so cancelling keeps the earlier choice. A file chosen for opening
    // is preselected for deleting, and the reverse.
    lastOpenedFile_ = dialog.selectedFiles().value(0);
    return lastOpenedFile_;
}

std::optional<QStringList> ProtocolFileCommands::readProtocol(const QString& path) const {
    // Checked before reading, so a refusal costs no read. The limit is 52,428,800 bytes: a file of
    // exactly that size opens without this question, one byte more asks.
    if (QFileInfo(path).size() > largestPlainProtocol &&
        !ask_(QStringLiteral("Die Datei ist größer als 50 MB. Trotzdem öffnen?"),
              QuestionFocus::No))
        return std::nullopt;
    // Confirming the size question does not lift this second limit of 104,857,600 bytes, which
    // goes to the reader.
    QStringList lines = ProtocolFile::read(path, largestOpenedProtocol);
    if (holdsNulCharacters(lines) &&
        !ask_(QStringLiteral("Die Datei ist keine Textdatei. Trotzdem öffnen?"), QuestionFocus::No))
        return std::nullopt;
    return lines;
}

void ProtocolFileCommands::showEndOfProtocol() {
    QPlainTextEdit& memo = *controls_.Memo1;
    // textCursor() returns a copy, so moving it does nothing in the pane until setTextCursor()
    // hands it back.
    QTextCursor cursor = memo.textCursor();
    cursor.movePosition(QTextCursor::End);
    memo.setTextCursor(cursor);
    memo.verticalScrollBar()->setValue(memo.verticalScrollBar()->maximum());
}

void ProtocolFileCommands::keepUnsavedProtocol() {
    if (!protocol_.holdsUnsavedText())
        return;
    QString kept;
    try {
        kept = backup_.KeepAside(protocol_.lines(), wallClock_.now());
    } catch (const EFileError& error) {
        // Thrown as the same type with the original reason appended. It leaves the calling command
        // too, so the replacement of the text that follows there does not happen.
        throw EFileError((QStringLiteral("Das bisherige Protokoll ist in keiner Datei und konnte "
                                         "nicht aufbewahrt werden; es bleibt im Fenster.\n") +
                          QString::fromLocal8Bit(error.what()))
                             .toLocal8Bit()
                             .toStdString());
    }
    // Emitted before the caller replaces the text, so a directly connected slot still finds the
    // old lines in the pane.
    emit protocolKeptAside(kept);
}
