#include "protocol/WordExport.h"

#include "platform/Automation.h"
#include "platform/WallClock.h"
#include "protocol/BusyCursor.h"
#include "protocol/format/TimeStampFileName.h"

#include <QAction>
#include <exception>
#include <utility>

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
    } catch (const std::exception&) {
        exporttoWord1_.setEnabled(false);
        return;
    }

    // Each call only after every earlier one succeeded; a failure ends the row.
    try {
        word->call(mode == Shown ? QStringLiteral("AppMaximize") : QStringLiteral("AppMinimize"));
        word->call(QStringLiteral("FileOpen"), {WordTemplatePath});
        word->call(QStringLiteral("Insert"), {protocolText(lines)});
        word->call(QStringLiteral("FileSaveAs"), {targetName});
    } catch (const std::exception&) {
    }

    // In the background the word processor is closed whatever happened above.
    if (mode != Shown) {
        try {
            word->call(QStringLiteral("AppClose"));
        } catch (const std::exception&) {
            exporttoWord1_.setEnabled(false);
        }
    }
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
