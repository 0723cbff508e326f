#include "office/word/WordBasicServer.h"

#include "office/BuiltInAutomation.h"
#include "office/word/RtfReader.h"
#include "office/word/RtfWriter.h"
#include "platform/ApplicationLocation.h"
#include "platform/AtomicFile.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <utility>

namespace {

[[noreturn]] void fail(const QString& member, const QString& reason) {
    throw EAutomationError(
        (QStringLiteral("Word.Basic.") + member + QStringLiteral(": ") + reason).toStdString());
}

void expectNoArguments(const QString& member, const AutomationArguments& arguments) {
    if (!arguments.empty())
        fail(member, QStringLiteral("takes no arguments"));
}

const QString& stringArgument(const QString& member, const AutomationArguments& arguments) {
    const QString* text =
        arguments.size() == 1 ? std::get_if<QString>(&arguments.front()) : nullptr;
    if (text == nullptr)
        fail(member, QStringLiteral("takes one string"));
    return *text;
}

} // namespace

WordBasicServer::WordBasicServer(Shell& shell, QString documentsFolder)
    : shell_(shell), documentsFolder_(std::move(documentsFolder)) {}

WordBasicServer::~WordBasicServer() {
    // The user asked to see the document: it stays open in an application of the
    // desktop, the way Word stays running with it.
    if (shown_ && !closed_ && !savedPath_.isEmpty())
        shell_.openUrl(QUrl::fromLocalFile(savedPath_));
}

std::shared_ptr<AutomationObject> WordBasicServer::callForObject(const QString& member,
                                                                 const AutomationArguments&) {
    fail(member, QStringLiteral("returns no object"));
}

void WordBasicServer::call(const QString& member, const AutomationArguments& arguments) {
    if (closed_)
        fail(member, QStringLiteral("the server has been closed"));
    if (member == QLatin1String("AppMaximize") || member == QLatin1String("AppMinimize")) {
        expectNoArguments(member, arguments);
        shown_ = member == QLatin1String("AppMaximize");
    } else if (member == QLatin1String("AppClose")) {
        expectNoArguments(member, arguments);
        closed_ = true;
    } else if (member == QLatin1String("FileOpen")) {
        FileOpen(stringArgument(member, arguments));
    } else if (member == QLatin1String("Insert")) {
        document_.insert(stringArgument(member, arguments));
    } else if (member == QLatin1String("FileSaveAs")) {
        FileSaveAs(stringArgument(member, arguments));
    } else {
        fail(member, QStringLiteral("unknown member"));
    }
}

void WordBasicServer::setProperty(const QString& name, const AutomationArguments&,
                                  const AutomationValue&) {
    fail(name, QStringLiteral("unknown property"));
}

void WordBasicServer::FileOpen(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("FileOpen"), path + QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(QStringLiteral("FileOpen"), path + QStringLiteral(": ") + file.errorString());
    document_ = RtfReader::read(bytes);
}

void WordBasicServer::FileSaveAs(const QString& name) {
    const QString member = QStringLiteral("FileSaveAs");
    if (name.isEmpty())
        fail(member, QStringLiteral("no file name"));
    const bool inDocuments = QFileInfo(name).isRelative();
    if (inDocuments && !QDir().mkpath(documentsFolder_))
        fail(member, documentsFolder_ + QStringLiteral(": cannot create the folder"));
    const QString path = inDocuments ? QDir(documentsFolder_).filePath(name) : name;

    try {
        // A failed save never leaves half a document in place of an earlier one.
        AtomicFile::replace(path, RtfWriter::document(document_), AtomicFile::Links::ReplaceTarget);
    } catch (const EFileError& error) {
        fail(member, QString::fromLocal8Bit(error.what()));
    }
    savedPath_ = QFileInfo(path).absoluteFilePath();
}

void registerWordBasic(BuiltInAutomation& automation, Shell& shell,
                       const ApplicationLocation& location) {
    automation.registerServer(QStringLiteral("Word.Basic"), [&shell, &location] {
        return std::make_shared<WordBasicServer>(shell, location.documentsFolder());
    });
}
