#include "office/word/WordBasicServer.h"

#include "office/BuiltInAutomation.h"
#include "office/word/RtfReader.h"
#include "office/word/RtfWriter.h"
#include "platform/ApplicationLocation.h"
#include "platform/AtomicFile.h"
#include "platform/NumberedFile.h"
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

// The name for the number-th document saved under `name`: the name itself, then
// "name (2).doc", "name (3).doc", …
QString numberedName(const QString& name, int number) {
    if (number == 1)
        return name;
    const QFileInfo info(name);
    const QString folder = info.path() == QLatin1String(".") ? QString() : info.path() + u'/';
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return folder + info.completeBaseName() + QStringLiteral(" (%1)").arg(number) + suffix;
}

} // namespace

WordBasicServer::WordBasicServer(Shell& shell, QString documentsFolder, FailureReport reportFailure)
    : shell_(shell), documentsFolder_(std::move(documentsFolder)),
      reportFailure_(std::move(reportFailure)) {}

WordBasicServer::~WordBasicServer() {
    // The user asked to see the document: it stays open in an application of the
    // desktop, the way Word stays running with it.
    if (!shown_ || closed_ || savedPath_.isEmpty())
        return;
    if (!shell_.openUrl(QUrl::fromLocalFile(savedPath_)) && reportFailure_)
        reportFailure_(QStringLiteral("Das Dokument wurde gespeichert, lässt sich aber nicht "
                                      "öffnen:\n") +
                       QDir::toNativeSeparators(savedPath_));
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
    } else if (member == QLatin1String("FileNew")) {
        expectNoArguments(member, arguments);
        document_ = WordDocument();
        inHeading_ = false;
    } else if (member == QLatin1String("ViewHeader") ||
               member == QLatin1String("CloseViewHeaderFooter")) {
        expectNoArguments(member, arguments);
        inHeading_ = member == QLatin1String("ViewHeader");
    } else if (member == QLatin1String("Insert")) {
        Insert(stringArgument(member, arguments));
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
    inHeading_ = false;
}

void WordBasicServer::Insert(const QString& text) {
    if (inHeading_)
        document_.insertInHeading(text);
    else
        document_.insert(text);
}

void WordBasicServer::FileSaveAs(const QString& name) {
    const QString member = QStringLiteral("FileSaveAs");
    if (name.isEmpty())
        fail(member, QStringLiteral("no file name"));
    const QByteArray bytes = RtfWriter::document(document_);
    QString path;
    try {
        // A failed save never leaves half a document in place of an earlier one.
        if (QFileInfo(name).isRelative()) {
            path = NumberedFile::create(
                documentsFolder_, [&name](int number) { return numberedName(name, number); },
                bytes);
        } else {
            path = name;
            AtomicFile::replace(path, bytes, AtomicFile::Links::ReplaceTarget);
        }
    } catch (const EFileError& error) {
        fail(member, QString::fromLocal8Bit(error.what()));
    }
    savedPath_ = QFileInfo(path).absoluteFilePath();
}

void registerWordBasic(BuiltInAutomation& automation, Shell& shell,
                       const ApplicationLocation& location,
                       WordBasicServer::FailureReport reportFailure) {
    automation.registerServer(QStringLiteral("Word.Basic"), [&shell, &location, reportFailure] {
        return std::make_shared<WordBasicServer>(shell, location.documentsFolder(), reportFailure);
    });
}
