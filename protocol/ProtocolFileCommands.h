#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class ProtocolBackup;
class ProtocolCommandState;
class ProtocolPane;
class QAbstractButton;
class QAction;
class QFileDialog;
class QMenu;
class QPlainTextEdit;
class QWidget;
class WallClock;
class WordExport;

// The controls of the protocol tool bar and the pane's popup menu that the file
// commands answer. The main window owns them.
struct ProtocolFileControls {
    QPlainTextEdit* Memo1;
    QAbstractButton* sbCLS;
    QAbstractButton* sbLoad;
    QAbstractButton* sbSave;
    QAbstractButton* bDelete;
};

// Which button of the yes/no question has the focus when it shows.
enum class QuestionFocus {
    Unchanged, // whatever the last question chose
    No,
};

// Asks with the shared yes/no dialog; true only for "Ja".
using AskYesNo = std::function<bool(const QString& question, QuestionFocus focus)>;

// What the user does with the protocol as a whole: start a new one, open, save
// (as text or through the word processor), delete a file.
// Owns the open and the save dialog, which keep their folder, file and type from
// one use to the next. A failure to read or write a file is thrown as EFileError
// and so reaches the standard error report.
//
// A protocol that no file holds is never thrown away: before New or Open replaces
// it, it is kept beside the backup file (ProtocolBackup::KeepAside) and
// protocolKeptAside tells where. When that fails, the pane stays as it is.
class ProtocolFileCommands final : public QObject {
    Q_OBJECT
public:
    // A file larger than this is hardly a protocol; it is opened only when confirmed.
    static constexpr qint64 largestPlainProtocol = 50 * 1024 * 1024;
    // Nor is one larger than this ever read: the pane would take gigabytes for it.
    static constexpr qint64 largestOpenedProtocol = 100 * 1024 * 1024;

    ProtocolFileCommands(QWidget& window, const ProtocolFileControls& controls,
                         ProtocolPane& protocol, const ProtocolBackup& backup,
                         ProtocolCommandState& commandState, WordExport& word,
                         const WallClock& wallClock, const QString& documentsFolder, AskYesNo ask);

    void sbCLSClick();
    void sbLoadClick();
    void sbSaveClick();
    void bDeleteClick();

    QFileDialog& OpenDialog1();
    QFileDialog& SaveDialog1();

signals:
    // The protocol that New or Open replaced was kept in this file.
    void protocolKeptAside(const QString& path);

private:
    void wire();
    // The path chosen in the open dialog under the title and with the accept button's
    // text, or nothing when cancelled.
    std::optional<QString> chooseFileToOpen(const QString& title, const QString& acceptText);
    // The file's lines, or nothing when the user would rather not open what is no
    // protocol.
    std::optional<QStringList> readProtocol(const QString& path) const;
    void showEndOfProtocol();
    // Before the pane's text gives way: keeps it when no file holds it. Throws
    // EFileError when it cannot be kept.
    void keepUnsavedProtocol();

    ProtocolFileControls controls_;
    ProtocolPane& protocol_;
    const ProtocolBackup& backup_;
    ProtocolCommandState& commandState_;
    WordExport& word_;
    const WallClock& wallClock_;
    AskYesNo ask_;
    QWidget& window_;
    QString documentsFolder_;
    // Children of the window, made at their first use.
    QFileDialog* OpenDialog1_ = nullptr;
    QFileDialog* SaveDialog1_ = nullptr;
    QString lastOpenedFile_;
};
