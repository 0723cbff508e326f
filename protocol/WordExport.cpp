#include "protocol/WordExport.h"

#include "platform/Automation.h"
#include "platform/Errors.h"
#include "platform/WallClock.h"
#include "protocol/BusyCursor.h"
#include "protocol/format/TimeStampFileName.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <exception>
#include <optional>
#include <utility>

namespace {

[[noreturn]] void throwNotSaved(const QString& targetName, const char* reason) {
    throw EFileError((QStringLiteral("Das Word-Dokument konnte nicht gespeichert werden:\n") +
                      QDir::toNativeSeparators(targetName) + QLatin1Char('\n') +
                      QString::fromLocal8Bit(reason))
                         .toLocal8Bit()
                         .toStdString());
}

} // namespace

const QString WordExport::startingHeading = QStringLiteral("Zeitenprotokoll");

WordExport::WordExport(Automation& automation, const WallClock& wallClock, QAction& exporttoWord1,
                       QString templatePath)
    : automation_(automation), wallClock_(wallClock), exporttoWord1_(exporttoWord1),
      WordTemplatePath(std::move(templatePath)) {}

void WordExport::ExportToWord(const QStringList& lines, Mode mode, const QString& targetName) {
    // The busy pointer is declared after the server, so it is back to normal
    // before the server is released, in the order the export ends with.
    std::shared_ptr<AutomationObject> word;
    const BusyCursor busy;

    try {
        word = automation_.create(QStringLiteral("Word.Basic"));
    } catch (const std::exception& error) {
        exporttoWord1_.setEnabled(false);
        throwNotSaved(targetName, error.what());
    }

    // Each call only after every earlier one succeeded; a failure ends the row.
    std::optional<std::string> failure;
    try {
        word->call(mode == Shown ? QStringLiteral("AppMaximize") : QStringLiteral("AppMinimize"));
        // A missing starting document is no reason to lose the export: an empty
        // document gets the heading the starting document would have given it.
        if (QFileInfo::exists(WordTemplatePath)) {
            word->call(QStringLiteral("FileOpen"), {WordTemplatePath});
        } else {
            word->call(QStringLiteral("FileNew"));
            word->call(QStringLiteral("ViewHeader"));
            word->call(QStringLiteral("Insert"), {startingHeading});
            word->call(QStringLiteral("CloseViewHeaderFooter"));
        }
        word->call(QStringLiteral("Insert"), {protocolText(lines)});
        word->call(QStringLiteral("FileSaveAs"), {targetName});
    } catch (const std::exception& error) {
        failure = error.what();
    }

    // In the background the word processor is closed whatever happened above.
    if (mode != Shown) {
        try {
            word->call(QStringLiteral("AppClose"));
        } catch (const std::exception&) {
            exporttoWord1_.setEnabled(false);
        }
    }
    if (failure)
        throwNotSaved(targetName, failure->c_str());
}

void WordExport::bWordClick(const QStringList& lines) {
    ExportToWord(lines, Shown, TimeStampFileName(wallClock_.now()) + QStringLiteral(".doc"));
}

QString WordExport::protocolText(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}
